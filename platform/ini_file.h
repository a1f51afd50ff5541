// Private-profile (INI) files with the rules of the platform's profile
// functions: sections and keys match without regard to ASCII case, values
// lose the blanks around them and one pair of enclosing quotes, and a write
// keeps every other line of the file as it was.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basil {

class IniFile {
 public:
  explicit IniFile(std::string_view text = {});
  std::string Text() const;

  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Sets the value, adding the key (and the section) when missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void RemoveKey(std::string_view section, std::string_view key);
  void RemoveSection(std::string_view section);

 private:
  std::vector<std::string> lines_;
  // The line of the section's header, or -1.
  long SectionLine(std::string_view section) const;
  // The line of the key inside the section starting at header `at`, or -1.
  long KeyLine(long at, std::string_view key) const;
  // The line after the section's last line.
  long SectionEnd(long at) const;
};

// The host file a profile file name denotes: a name without a folder lies
// in the Windows folder (BASIL_WINDOWS_DIR, else basil/windows under the
// user's configuration folder).
std::string ProfilePath(std::string_view name);

}  // namespace basil
