/*
 * Converts values between the engine's plain forms and Qt's, each function standing alone with no
 * shared state beyond the constant cursor table. Text goes through the code page 1252 routines as
 * UTF-16 units, and paths go through QFile's encoding of file names. Colours are unpacked byte by
 * byte, cursor numbers index the table by their negation, and fonts are built field by field from
 * the engine's font record. Hints split at the first bar, and modifiers and mouse buttons map bit
 * to bit.
 */
#include "platform/qt/convert.h"

#include <QFile>
#include <cstring>
#include <iterator>

#include "platform/cp1252.h"

namespace basil::qtl {

QString FromCp1252(BasilBytes bytes) {
  // A null pointer or zero size yields an empty string without calling the converter.
  if (!bytes.data || bytes.size == 0) return {};
  const std::u16string text = Cp1252ToUtf16(bytes.data, bytes.size);
  // char16_t and QChar are both 16-bit UTF-16 units, so the converter's buffer is copied into the
  // QString as is.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString FromCp1252(const std::string& bytes) { return FromCp1252(BasilBytes{bytes.data(), bytes.size()}); }

std::string ToCp1252(const QString& text) {
  // size() counts UTF-16 units, the same units utf16() points at.
  return Utf16ToCp1252(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

QString FromHostPath(BasilBytes bytes) {
  if (!bytes.data || bytes.size == 0) return {};
  return QFile::decodeName(QByteArray(bytes.data, static_cast<qsizetype>(bytes.size)));
}

std::string ToHostPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QColor ToColor(double value, QColor fallback) {
  if (value < 0) return fallback;
  // The fraction is dropped and the top byte ignored; 0x00336699 gives red 0x99, green 0x66, blue
  // 0x33.
  const auto rgb = static_cast<uint32_t>(value);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {

// Index = -cursor number (0 .. 22).
constexpr Qt::CursorShape kCursors[] = {
    Qt::ArrowCursor,          // 0 crDefault (not used: the widget's own)
    Qt::BlankCursor,          // -1 none
    Qt::ArrowCursor,          // -2 arrow
    Qt::CrossCursor,          // -3 cross
    Qt::IBeamCursor,          // -4 I-beam
    Qt::SizeAllCursor,        // -5 size
    Qt::SizeBDiagCursor,      // -6 size NE-SW
    Qt::SizeVerCursor,        // -7 size N-S
    Qt::SizeFDiagCursor,      // -8 size NW-SE
    Qt::SizeHorCursor,        // -9 size W-E
    Qt::UpArrowCursor,        // -10 up arrow
    Qt::WaitCursor,           // -11 hourglass
    Qt::DragMoveCursor,       // -12 drag
    Qt::ForbiddenCursor,      // -13 no drop
    Qt::SplitHCursor,         // -14 horizontal split
    Qt::SplitVCursor,         // -15 vertical split
    Qt::DragCopyCursor,       // -16 multi-drag
    Qt::WaitCursor,           // -17 database wait
    Qt::ForbiddenCursor,      // -18 no
    Qt::BusyCursor,           // -19 application start
    Qt::WhatsThisCursor,      // -20 help
    Qt::PointingHandCursor,   // -21 hand
    Qt::SizeAllCursor,        // -22 size all
};

}  // namespace

bool ToCursorShape(int cursor, Qt::CursorShape* shape) {
  // The table has 23 entries: -4 picks index 4 (I-beam), while 0, positive numbers and -23 or
  // below return false and leave `shape` untouched.
  if (cursor >= 0 || -cursor >= static_cast<int>(std::size(kCursors))) return false;
  *shape = kCursors[-cursor];
  return true;
}

QFont ToFont(const BasilFont& font, QColor* color) {
  QFont f;
  // The name field need not be null-terminated, so its length is bounded by the array size.
  const size_t length = strnlen(font.name, sizeof font.name);
  if (length) f.setFamily(FromCp1252(BasilBytes{font.name, length}));
  // Height 12 and -12 both give 12 pixels; 0 gives 11.
  f.setPixelSize(font.height > 0 ? font.height : font.height < 0 ? -font.height : 11);
  // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out, so style 5 is bold and underlined.
  f.setBold(font.style & 1);
  f.setItalic(font.style & 2);
  f.setUnderline(font.style & 4);
  f.setStrikeOut(font.style & 8);
  // Only pitch 2 changes the font; other values keep Qt's default pitch.
  if (font.pitch == 2) {
    f.setFixedPitch(true);
    f.setStyleHint(QFont::Monospace);
  }
  // A negative colour gives black.
  if (color) *color = ToColor(font.color, Qt::black);
  return f;
}

QString ShortHint(const QString& hint) {
  // Only the first bar splits: "a|b|c" gives short "a" and long "b|c".
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

int32_t ToShift(Qt::KeyboardModifiers modifiers) {
  int32_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= BASIL_SHIFT;
  if (modifiers & Qt::AltModifier) shift |= BASIL_ALT;
  if (modifiers & Qt::ControlModifier) shift |= BASIL_CTRL;
  return shift;
}

Qt::KeyboardModifiers ToModifiers(int32_t shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift & BASIL_SHIFT) modifiers |= Qt::ShiftModifier;
  if (shift & BASIL_ALT) modifiers |= Qt::AltModifier;
  if (shift & BASIL_CTRL) modifiers |= Qt::ControlModifier;
  return modifiers;
}

int32_t ToButtonBits(Qt::MouseButtons buttons) {
  int32_t bits = 0;
  if (buttons & Qt::LeftButton) bits |= BASIL_LEFT;
  if (buttons & Qt::RightButton) bits |= BASIL_RIGHT;
  if (buttons & Qt::MiddleButton) bits |= BASIL_MIDDLE;
  return bits;
}

int32_t ToButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    default: return -1;
  }
}

Qt::MouseButton ToQtButton(int32_t number) {
  switch (number) {
    case 1: return Qt::RightButton;
    case 2: return Qt::MiddleButton;
    // Any number but 1 or 2, including -1 from ToButtonNumber, becomes the left button.
    default: return Qt::LeftButton;
  }
}

}  // namespace basil::qtl
