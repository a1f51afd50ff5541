// The engine's string: a reference-counted byte string, copied on write.
//
// One byte per character, any byte value, 1-based positions in the language
// but 0-based here. Characters live in low memory (engine/lowmem.h) and are
// always followed by a zero byte, so a program can take their address and
// hand it to a library as a C string. Copies share one block; a string that
// nothing else shares grows in place.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace basil {

class Str {
 public:
  Str() = default;
  Str(const char* bytes, size_t length) { Assign(bytes, length); }
  Str(std::string_view text) { Assign(text.data(), text.size()); }  // NOLINT: implicit on purpose
  Str(const char* text) : Str(std::string_view(text)) {}            // NOLINT
  Str(const Str& other) : rep_(other.rep_) { if (rep_) ++rep_->refs; }
  Str(Str&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  ~Str() { Release(); }
  Str& operator=(const Str& other) {
    if (other.rep_) ++other.rep_->refs;
    Release();
    rep_ = other.rep_;
    return *this;
  }
  Str& operator=(Str&& other) noexcept {
    if (this != &other) { Release(); rep_ = other.rep_; other.rep_ = nullptr; }
    return *this;
  }

  // A string of `length` copies of `byte`.
  static Str Repeat(char byte, size_t length);
  // A string of `length` bytes whose contents the caller writes through data().
  static Str Uninitialised(size_t length);

  size_t size() const { return rep_ ? static_cast<size_t>(rep_->length) : 0; }
  bool empty() const { return size() == 0; }
  const char* data() const { return rep_ ? rep_->bytes : ""; }
  const char* c_str() const { return data(); }
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(rep_->bytes[i]); }
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }

  // Writable characters: makes this string the only owner of its block first.
  char* MutableData();
  void Append(const char* bytes, size_t length);
  void Append(std::string_view text) { Append(text.data(), text.size()); }
  void Append(const Str& other) { Append(other.data(), other.size()); }
  void Resize(size_t length);  // new bytes are zero
  void Clear() { Release(); }
  bool Shared() const { return rep_ && rep_->refs > 1; }
  // Ordinal comparison of unsigned bytes; a proper prefix sorts first.
  int Compare(const Str& other) const;
  bool operator==(const Str& other) const {
    return size() == other.size() && std::memcmp(data(), other.data(), size()) == 0;
  }

 private:
  struct Rep {
    int32_t refs;
    uint32_t length;
    uint32_t capacity;
    char bytes[1];  // length bytes, then a zero byte
  };
  static Rep* Allocate(size_t capacity);
  static void Free(Rep* rep);
  void Assign(const char* bytes, size_t length);
  void Release() {
    if (rep_ && --rep_->refs == 0) Free(rep_);
    rep_ = nullptr;
  }
  void Reserve(size_t capacity);  // unique and at least this capacity

  Rep* rep_ = nullptr;
};
static_assert(sizeof(int32_t) * 3 == 12);

}  // namespace basil
