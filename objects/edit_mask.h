// The class library's edit masks: "mask;save-literals;blank". The mask
// part names one shown position per character: input positions (L l A a C
// c 0 9 #: a letter, a letter or digit, any character, a digit, a digit or
// sign; upper case required, lower case optional), literals (anything else,
// a character after \, and _ for a space), and directives that take no
// position (> upper case, < lower case, <> as typed, ! blanks first). The
// second field is 0 when the program's Text leaves the literals out; the
// third is the character shown in empty positions (_ by default).
//
// The window layer's input mask is Qt's, whose letters mean other things
// (its 9 is a required digit, its 0 an optional one), so the engine
// translates; and the program's Text, with or without literals, is derived
// here from the text as shown.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace basil {

struct EditMask {
  std::string layerMask;      // Qt's input mask; "" when there is no mask
  std::vector<char> literals; // per shown position: the literal, or 0 for an input position
  bool saveLiterals = true;   // Text keeps the literals
  bool blanksFirst = false;   // "!": optional positions are blanks at the front
  char blank = '_';
  bool Empty() const { return literals.empty(); }
};

EditMask ParseEditMask(std::string_view mask);

// The program's Text of the text as shown: literals removed, the trailing
// (with "!": leading) blanks dropped, other blanks as spaces; then, when
// the mask saves literals, the literals put back in their places and
// empty positions as spaces.
std::string TextOfShown(const EditMask& mask, std::string_view shown);

// The text to show for a Text the program sets: characters into the input
// positions in order (when the mask saves literals, the text already
// holds them in their places), empty positions as blanks.
std::string ShownOfText(const EditMask& mask, std::string_view text);

}  // namespace basil
