/*
 * Holds a profile file as its list of lines, so an edit touches only the lines it changes. Every
 * lookup finds a section by its header (SectionLine), bounds it at the next header (SectionEnd)
 * and searches inside for the key (KeyLine), skipping blank and ';' lines. Writes reuse these
 * lookups and then replace, insert or erase lines. Each lookup takes the first match, so a
 * repeated section or key hides its later copies.
 */
#include "platform/ini_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/files.h"

namespace basil {
namespace {

// Carriage returns are dropped only at the end, so a CR left on a line never joins a key or value.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Lengths are compared first because strncasecmp stops after size bytes; otherwise a key would
// match any longer key it begins.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "[name]" -> name; nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = Trim(line);
  // Any line opening with '[' that holds a ']' is a header, and text after the first ']' is
  // ignored: "[ Fonts ] x" names Fonts.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return line.empty() || line.front() == ';';
}

std::string_view KeyOf(std::string_view line) {
  const size_t eq = line.find('=');
  // A line without '=' is all key, so "flag" is found as key flag with an empty value.
  return eq == std::string_view::npos ? Trim(line) : Trim(line.substr(0, eq));
}

}  // namespace

// Splits on LF and strips one CR, so LF and CRLF text load alike; a final newline adds no empty
// line.
IniFile::IniFile(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    at = end + 1;
  }
}

std::string IniFile::Text() const {
  std::string text;
  // Every line, the last included, ends in CRLF, so a file read with LF endings is written back
  // with CRLF.
  for (const std::string& line : lines_) text += line + "\r\n";
  return text;
}

long IniFile::SectionLine(std::string_view section) const {
  // The section name is trimmed, so " Fonts " finds [fonts].
  for (size_t i = 0; i < lines_.size(); ++i)
    if (auto name = HeaderName(lines_[i]); name && EqualNoCase(*name, Trim(section))) return static_cast<long>(i);
  return -1;
}

long IniFile::SectionEnd(long at) const {
  // One past the section's last line: a header at 3 and the next at 7 gives 7, or lines_.size()
  // for the last section.
  long i = at + 1;
  while (i < static_cast<long>(lines_.size()) && !HeaderName(lines_[i])) ++i;
  return i;
}

long IniFile::KeyLine(long at, std::string_view key) const {
  const long end = SectionEnd(at);
  for (long i = at + 1; i < end; ++i)
    if (!IsComment(lines_[i]) && EqualNoCase(KeyOf(lines_[i]), Trim(key))) return i;
  return -1;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_)
    if (auto name = HeaderName(line)) names.emplace_back(*name);
  return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const long at = SectionLine(section);
  if (at < 0) return keys;
  const long end = SectionEnd(at);
  // Lines without '=' and repeated keys are listed too.
  for (long i = at + 1; i < end; ++i)
    if (!IsComment(lines_[i])) keys.emplace_back(KeyOf(lines_[i]));
  return keys;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const long at = SectionLine(section);
  if (at < 0) return std::nullopt;
  const long line = KeyLine(at, key);
  if (line < 0) return std::nullopt;
  const std::string& text = lines_[line];
  const size_t eq = text.find('=');
  std::string_view value = eq == std::string::npos ? std::string_view() : Trim(std::string_view(text).substr(eq + 1));
  // Removes one pair of matching quotes only: 'a b' gives a b, while "a' stays as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  long at = SectionLine(section);
  if (at < 0) {
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    at = static_cast<long>(lines_.size()) - 1;
  }
  // The key is trimmed but the value is written as given.
  const std::string line = std::string(Trim(key)) + "=" + std::string(value);
  const long existing = KeyLine(at, key);
  if (existing >= 0) {
    lines_[existing] = line;
    return;
  }
  // After the section's last entry, before blank lines that end it.
  long end = SectionEnd(at);
  while (end > at + 1 && Trim(lines_[end - 1]).empty()) --end;
  // With [A] at 0, x=1 at 1, a blank at 2 and [B] at 3, the end moves from 3 to 2 and the key
  // lands at 2; an empty section gets it right after its header.
  lines_.insert(lines_.begin() + end, line);
}

void IniFile::RemoveKey(std::string_view section, std::string_view key) {
  const long at = SectionLine(section);
  if (at < 0) return;
  const long line = KeyLine(at, key);
  if (line >= 0) lines_.erase(lines_.begin() + line);
}

void IniFile::RemoveSection(std::string_view section) {
  const long at = SectionLine(section);
  // Erases the header and every line up to the next header, comments and blanks included.
  if (at >= 0) lines_.erase(lines_.begin() + at, lines_.begin() + SectionEnd(at));
}

std::string ProfilePath(std::string_view name) {
  if (name.find_first_of("\\/:") != std::string_view::npos) return ResolveNewName(name);
  std::string folder;
  if (const char* dir = std::getenv("BASIL_WINDOWS_DIR"); dir && *dir) {
    folder = dir;
  } else {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // XDG_CONFIG_HOME is preferred to HOME; with neither set, the result is an empty string.
    if (config && *config) folder = std::string(config) + "/basil";
    else if (home && *home) folder = std::string(home) + "/.config/basil";
    else return {};
    // mkdir makes one level at a time and its failure (a folder that exists) is ignored, so basil
    // comes before windows.
    mkdir(folder.c_str(), 0755);
    folder += "/windows";
  }
  mkdir(folder.c_str(), 0755);
  // An existing file of that name in any case is the one meant.
  const std::string resolved = ResolveName(folder + "/" + std::string(name));
  return resolved.empty() ? folder + "/" + std::string(name) : resolved;
}

}  // namespace basil
