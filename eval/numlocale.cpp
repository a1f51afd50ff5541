// The user's number and currency settings, read from the C library's locale.
//
// Programs expect the thousands separator and currency format of the user's
// locale. On Linux that is the locale the environment names; it is opened as
// a private locale object (newlocale) and read with localeconv while that
// object is the calling thread's locale (uselocale), so the process's global
// locale, which other libraries may rely on, is never changed. Locale texts
// are in the locale's code set (usually UTF-8) while engine strings are code
// page 1252 bytes, so they are converted with iconv.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "eval/numtext.h"

namespace basil {

namespace {

std::optional<NumberLocale> g_locale;

bool IsAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A locale text in code page 1252; unconvertible characters become "?".
std::string ToCodePage1252(const char* text, const char* codeset) {
  std::string in = text ? text : "";
  if (IsAscii(in)) return in;
  iconv_t cd = iconv_open("CP1252//TRANSLIT", codeset);
  if (cd == iconv_t(-1)) {
    for (char& c : in)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return in;
  }
  std::string out(in.size() * 4 + 8, '\0');
  char* source = in.data();
  size_t source_left = in.size();
  char* target = out.data();
  size_t target_left = out.size();
  while (source_left > 0) {
    if (iconv(cd, &source, &source_left, &target, &target_left) != size_t(-1)) continue;
    if (errno != EILSEQ && errno != EINVAL) break;
    ++source;  // skip the byte that cannot be converted
    --source_left;
    if (target_left > 0) {
      *target++ = '?';
      --target_left;
    }
  }
  iconv_close(cd);
  out.resize(size_t(target - out.data()));
  return out;
}

// A localeconv field, or `fallback` when the locale leaves it unspecified.
int Field(char value, int fallback) { return value == CHAR_MAX ? fallback : value; }

}  // namespace

NumberLocale LoadNumberLocale(const char* name) {
  NumberLocale result;
  locale_t locale = newlocale(LC_ALL_MASK, name, locale_t(0));
  if (locale == locale_t(0)) return result;
  locale_t previous = uselocale(locale);
  const lconv* conv = localeconv();
  const char* codeset = nl_langinfo_l(CODESET, locale);
  result.thousands_separator = ToCodePage1252(conv->thousands_sep, codeset);
  result.money_thousands_separator = ToCodePage1252(conv->mon_thousands_sep, codeset);
  result.currency_symbol = ToCodePage1252(conv->currency_symbol, codeset);
  result.currency_digits = Field(conv->frac_digits, 2);
  result.positive_sign = ToCodePage1252(conv->positive_sign, codeset);
  result.negative_sign = ToCodePage1252(conv->negative_sign, codeset);
  if (result.negative_sign.empty()) result.negative_sign.assign(1, '-');
  result.positive_symbol_first = Field(conv->p_cs_precedes, 1) != 0;
  result.negative_symbol_first = Field(conv->n_cs_precedes, 1) != 0;
  result.positive_space = Field(conv->p_sep_by_space, 0);
  result.negative_space = Field(conv->n_sep_by_space, 0);
  result.positive_sign_place = Field(conv->p_sign_posn, 1);
  result.negative_sign_place = Field(conv->n_sign_posn, 1);
  uselocale(previous);
  freelocale(locale);
  return result;
}

const NumberLocale& CurrentNumberLocale() {
  if (!g_locale) g_locale = LoadNumberLocale("");
  return *g_locale;
}

void SetNumberLocale(NumberLocale locale) { g_locale = std::move(locale); }

}  // namespace basil
