// Values crossing between the engine's plain forms and Qt's: code page 1252
// text, host paths, 0x00BBGGRR colours, the class library's cursor numbers,
// fonts and shift states.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>
#include <string>

#include "platform/gui_abi.h"

namespace basil::qtl {

// Code page 1252 bytes <-> Qt text. Never Latin-1 or UTF-8: bytes 0x80-0x9F
// are the code page's own characters (0x80 is the euro sign).
QString FromCp1252(BasilBytes bytes);
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);

// Host paths are the file system's bytes, passed through by the engine.
QString FromHostPath(BasilBytes bytes);
std::string ToHostPath(const QString& path);

// 0x00BBGGRR -> QColor; `fallback` for negative values (default colour).
QColor ToColor(double value, QColor fallback);

// The class library's cursor numbers (0 default, -2 arrow, ...). False for
// 0 and for numbers the class library does not define (the default cursor).
bool ToCursorShape(int cursor, Qt::CursorShape* shape);

// A font as the class library describes it; `color` gets its text colour.
QFont ToFont(const BasilFont& font, QColor* color);

// The tool tip part of a hint ("short|long" -> "short") and the long part
// ("short|long" -> "long"; a hint without '|' is both).
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// Qt modifiers <-> BASIL_SHIFT | BASIL_ALT | BASIL_CTRL.
int32_t ToShift(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers ToModifiers(int32_t shift);

// Held mouse buttons as the shift bits BASIL_LEFT | BASIL_RIGHT | BASIL_MIDDLE.
int32_t ToButtonBits(Qt::MouseButtons buttons);
// Qt button <-> 0 left, 1 right, 2 middle (-1 for other buttons).
int32_t ToButtonNumber(Qt::MouseButton button);
Qt::MouseButton ToQtButton(int32_t number);

}  // namespace basil::qtl
