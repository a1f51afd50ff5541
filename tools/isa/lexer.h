// Source tokens of the assembly syntax.
#pragma once
#include <string>
#include <vector>

namespace basil::isa {

struct Token {
  enum Kind { kWord, kNumber, kString, kLabel, kOpen, kClose, kEnd } kind;
  std::string text;  // word, label name, number text, or string bytes
  int line;
};

// Splits source text into tokens; commas are white space, ';' starts a
// comment. Throws AsmError on a malformed string or character.
std::vector<Token> Lex(const std::string& source);

// Quotes bytes as a source string literal (escapes for anything unusual).
std::string Quote(const std::string& bytes);

}  // namespace basil::isa
