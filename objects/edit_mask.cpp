#include "objects/edit_mask.h"

#include <cstring>

namespace basil {
namespace {

// Characters with a meaning of their own in Qt's input masks; as literals
// they are escaped.
bool QtSpecial(char c) { return c && std::strchr("AaNnXx90DdHhBb#><!\\[]{};", c) != nullptr; }

// The layer's input character of an input position of the class library.
char QtInput(char c) {
  switch (c) {
    case 'L': return 'A';  // letter, required
    case 'l': return 'a';  // letter, optional
    case 'A': return 'N';  // letter or digit, required
    case 'a': return 'n';
    case 'C': return 'X';  // any character, required
    case 'c': return 'x';
    case '0': return '9';  // digit, required
    case '9': return '0';  // digit, optional
    case '#': return '#';  // digit or sign, optional
    default: return 0;
  }
}

// Places `values` into the input positions (from the end when blanks come
// first), the literals into theirs, `pad` where no value is left.
std::string Format(const EditMask& mask, std::string_view values, char pad) {
  std::string out(mask.literals.size(), pad);
  size_t inputs = 0;
  for (char l : mask.literals) inputs += l == 0;
  // Blanks first: the values fill the last input positions.
  size_t skip = mask.blanksFirst && values.size() < inputs ? inputs - values.size() : 0;
  size_t next = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (mask.literals[i]) {
      out[i] = mask.literals[i];
    } else if (skip > 0) {
      --skip;
    } else if (next < values.size()) {
      out[i] = values[next++];
    }
  }
  return out;
}

}  // namespace

EditMask ParseEditMask(std::string_view text) {
  EditMask m;
  // The mask part ends at the first ';' that no '\' escapes.
  size_t end = 0;
  while (end < text.size() && text[end] != ';') end += text[end] == '\\' ? 2 : 1;
  if (end > text.size()) end = text.size();
  if (end < text.size()) {
    const std::string_view fields = text.substr(end + 1);
    const size_t semi = fields.find(';');
    const std::string_view save = fields.substr(0, semi);
    m.saveLiterals = save.empty() || save[0] != '0';
    if (semi != std::string_view::npos && semi + 1 < fields.size()) m.blank = fields[semi + 1];
  }
  const std::string_view part = text.substr(0, end);
  auto literal = [&](char c) {
    m.literals.push_back(c);
    if (QtSpecial(c)) m.layerMask += '\\';
    m.layerMask += c;
  };
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '\\') {
      if (i + 1 < part.size()) literal(part[++i]);
    } else if (c == '!') {
      m.blanksFirst = true;
    } else if (c == '>') {
      m.layerMask += '>';
    } else if (c == '<') {
      if (i + 1 < part.size() && part[i + 1] == '>') {
        m.layerMask += '!';  // "<>": as typed
        ++i;
      } else {
        m.layerMask += '<';
      }
    } else if (const char q = QtInput(c)) {
      m.literals.push_back(0);
      m.layerMask += q;
    } else {
      literal(c == '_' ? ' ' : c);
    }
  }
  if (m.literals.empty()) return EditMask{};
  m.layerMask += ';';
  m.layerMask += m.blank;
  return m;
}

std::string TextOfShown(const EditMask& mask, std::string_view shown) {
  if (mask.Empty()) return std::string(shown);
  std::string values;
  for (size_t i = 0; i < mask.literals.size(); ++i)
    if (!mask.literals[i]) values += i < shown.size() ? shown[i] : mask.blank;
  if (mask.blanksFirst) {
    const size_t first = values.find_first_not_of(mask.blank);
    values.erase(0, first == std::string::npos ? values.size() : first);
  } else {
    const size_t last = values.find_last_not_of(mask.blank);
    values.resize(last == std::string::npos ? 0 : last + 1);
  }
  for (char& c : values)
    if (c == mask.blank) c = ' ';
  return mask.saveLiterals ? Format(mask, values, ' ') : values;
}

std::string ShownOfText(const EditMask& mask, std::string_view text) {
  if (mask.Empty()) return std::string(text);
  if (!mask.saveLiterals) {
    std::string out = Format(mask, text, mask.blank);
    for (size_t i = 0; i < out.size(); ++i)
      if (!mask.literals[i] && out[i] == ' ') out[i] = mask.blank;
    return out;
  }
  // The text holds the literals in their places already.
  std::string out(mask.literals.size(), mask.blank);
  for (size_t i = 0; i < out.size(); ++i) {
    if (mask.literals[i]) out[i] = mask.literals[i];
    else if (i < text.size() && text[i] != ' ') out[i] = text[i];
  }
  return out;
}

}  // namespace basil
