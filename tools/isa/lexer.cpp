/*
 * Turns assembly source into tokens tagged with their source line, always ending in an end token;
 * Quote goes the other way, writing bytes as a string literal. Quote's output reads back through
 * Lex to the same bytes: printable ASCII is written as itself, quote, backslash, newline, tab and
 * carriage return get their escapes, and every other byte becomes a two-digit \x escape. Lex
 * throws AsmError, carrying the line, on any character it cannot place.
 */
#include "tools/isa/lexer.h"

#include <cctype>
#include <cstdio>

#include "tools/isa/asm.h"

namespace basil::isa {

// '.' and '$' count as word characters, so dotted mnemonics such as print.page are one word.
static bool WordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

std::vector<Token> Lex(const std::string& src) {
  std::vector<Token> out;
  int line = 1;
  size_t i = 0, n = src.size();
  while (i < n) {
    char c = src[i];
    if (c == '\n') { ++line; ++i; continue; }
    // Commas count as white space, so operands may be separated by them or not.
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') { ++i; continue; }
    if (c == ';') { while (i < n && src[i] != '\n') ++i; continue; }
    if (c == '[') { out.push_back({Token::kOpen, "[", line}); ++i; continue; }
    if (c == ']') { out.push_back({Token::kClose, "]", line}); ++i; continue; }
    if (c == '"') {
      std::string bytes;
      ++i;
      for (;;) {
        // A raw newline ends the line and makes the string unterminated; newlines must be written
        // as \n.
        if (i >= n || src[i] == '\n') throw AsmError(line, "unterminated string");
        char d = src[i++];
        if (d == '"') break;
        if (d != '\\') { bytes += d; continue; }
        if (i >= n) throw AsmError(line, "unterminated string");
        char e = src[i++];
        switch (e) {
          case 'n': bytes += '\n'; break;
          case 't': bytes += '\t'; break;
          case 'r': bytes += '\r'; break;
          case '0': bytes += '\0'; break;
          case '\\': case '"': bytes += e; break;
          case 'x': {
            if (i + 2 > n || !std::isxdigit(static_cast<unsigned char>(src[i])) ||
                !std::isxdigit(static_cast<unsigned char>(src[i + 1])))
              throw AsmError(line, "bad \\x escape");
            // Exactly two hex digits are taken after \x.
            bytes += static_cast<char>(std::stoi(src.substr(i, 2), nullptr, 16));
            i += 2;
            break;
          }
          default: throw AsmError(line, std::string("unknown escape \\") + e);
        }
      }
      out.push_back({Token::kString, bytes, line});
      continue;
    }
    // A number begins with a digit, a sign or '#' and runs through letters, digits and dots. A
    // sign is taken only right after e or E, so "1e-5" is one token, while "3-4" splits before the
    // '-'.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '#') {
      size_t j = i + 1;
      while (j < n && (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '.' ||
                       ((src[j] == '-' || src[j] == '+') && (src[j - 1] == 'e' || src[j - 1] == 'E'))))
        ++j;
      out.push_back({Token::kNumber, src.substr(i, j - i), line});
      i = j;
      continue;
    }
    if (WordChar(c)) {
      size_t j = i;
      while (j < n && WordChar(src[j])) ++j;
      std::string word = src.substr(i, j - i);
      // A colon straight after a word makes it a label without the colon; for example "L84:" gives
      // the label L84.
      if (j < n && src[j] == ':') {
        out.push_back({Token::kLabel, word, line});
        i = j + 1;
      } else {
        out.push_back({Token::kWord, word, line});
        i = j;
      }
      continue;
    }
    throw AsmError(line, std::string("unexpected character '") + c + "'");
  }
  // The end token carries the last line number for errors found after the input ends.
  out.push_back({Token::kEnd, "", line});
  return out;
}

std::string Quote(const std::string& bytes) {
  std::string q = "\"";
  for (unsigned char c : bytes) {
    switch (c) {
      case '"': q += "\\\""; break;
      case '\\': q += "\\\\"; break;
      case '\n': q += "\\n"; break;
      case '\t': q += "\\t"; break;
      case '\r': q += "\\r"; break;
      default:
        // Printable ASCII is copied as is; every other byte becomes \x with two uppercase hex
        // digits.
        if (c >= 32 && c < 127) {
          q += static_cast<char>(c);
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          q += hex;
        }
    }
  }
  return q + "\"";
}

}  // namespace basil::isa
