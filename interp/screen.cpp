// Statements that steer the console screen: colours, cursor, clearing,
// title, saved pages, direct cell writes and the key-reading mode.
#include "console/session.h"
#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

int32_t TruncArgument(Runtime& rt) { return TruncInt32(EvaluateNumber(rt)); }
uint8_t ByteArgument(Runtime& rt) { return static_cast<uint8_t>(TruncArgument(rt)); }

// Sub-opcode 10: "yes [fg] no", "yes [fg] yes [bg]" or "no [bg]".
bool SetTextColours(Runtime& rt) {
  Crt& crt = TheConsole();
  if (ReadByte(rt) != 11) {
    crt.SetForeground(ByteArgument(rt));
    if (ReadByte(rt) == 11) return true;
  }
  crt.SetBackground(ByteArgument(rt));
  return true;
}

// Sub-opcode 11: a row, a column and a cursor size, each optional, with
// flag bytes saying which follow.
bool SetCursorPlace(Runtime& rt) {
  Crt& crt = TheConsole();
  auto size_if = [&](bool present) {
    if (present) crt.SetCursorSize(TruncArgument(rt));
  };
  if (ReadByte(rt) != 11) {
    const uint8_t row = ByteArgument(rt);
    const uint8_t b = ReadByte(rt);
    if (b == 11 || b == 2) {
      crt.MoveCursor(crt.CursorColumn(), row);
      size_if(b == 2);
      return true;
    }
    const uint8_t column = ByteArgument(rt);
    crt.MoveCursor(column, row);
    size_if(ReadByte(rt) != 11);
    return true;
  }
  if (ReadByte(rt) != 11) {
    const uint8_t column = ByteArgument(rt);
    crt.MoveCursor(column, crt.CursorRow());
    size_if(ReadByte(rt) != 11);
    return true;
  }
  size_if(true);
  return true;
}

// Sub-opcode 12.
bool ClearConsole(Runtime&) {
  TheConsole().ClearScreen();
  return true;
}

// Sub-opcode 25.
bool SetConsoleTitle(Runtime& rt) {
  const Str title = EvaluateString(rt);
  TheConsole().SetTitle(title.view());
  return true;
}

// Sub-opcode 35: source 0 saves the live screen into the destination page;
// any other source copies that page buffer (destination 0: onto the screen).
bool CopyPages(Runtime& rt) {
  const int32_t source = TruncArgument(rt);
  const int32_t target = TruncArgument(rt);
  if (source != 0) {
    TheConsole().CopyPage(source, target);
  } else {
    TheConsole().SavePage(target);
  }
  return true;
}

// Sub-opcode 36: offset and value taken as 16 bits.
bool PokeConsole(Runtime& rt) {
  const uint16_t offset = static_cast<uint16_t>(TruncArgument(rt));
  const uint16_t value = static_cast<uint16_t>(TruncArgument(rt));
  TheConsole().PokeScreen(offset, value);
  return true;
}

// Sub-opcode 50: the page is trunc(page) rem 8 with the dividend's sign, so
// 8 is the screen, 9 page 1, and a negative page names no buffer at all.
bool PokeConsolePage(Runtime& rt) {
  const int32_t page = TruncArgument(rt) % 8;
  const int32_t offset = TruncArgument(rt);
  const uint16_t value = static_cast<uint16_t>(TruncArgument(rt));
  if (page != 0) {
    TheConsole().PokePage(page, offset, value);
  } else {
    TheConsole().PokeScreen(offset, value);
  }
  return true;
}

// Sub-opcode 68: one raw byte, the raw-key flag.
bool SetKeyReportMode(Runtime& rt) {
  TheConsole().SetRawKeys(ReadByte(rt));
  return true;
}

}  // namespace

void RegisterScreenStatements() {
  gKeywords[10] = SetTextColours;
  gKeywords[11] = SetCursorPlace;
  gKeywords[12] = ClearConsole;
  gKeywords[25] = SetConsoleTitle;
  gKeywords[35] = CopyPages;
  gKeywords[36] = PokeConsole;
  gKeywords[50] = PokeConsolePage;
  gKeywords[68] = SetKeyReportMode;
}

}  // namespace basil
