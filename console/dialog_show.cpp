// Showing a dialog on the console: drawn over the screen model when the keys
// and the screen are a terminal, otherwise written to standard error.
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "console/dialog.h"
#include "console/session.h"
#include "platform/cp437.h"
#include "platform/fd_io.h"

namespace basil {
namespace {

DialogPresenter gPresenter = nullptr;

// Code page 1252 bytes 0x80-0x9F; the others are the Unicode code points of
// the same number (0 marks the five unassigned bytes).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char32_t c = kCp1252High[byte - 0x80];
  return c ? c : U'?';
}

std::string ToCp437(std::string_view text) {
  std::string out;
  for (unsigned char b : text) out += static_cast<char>(b < 0x80 ? b : UnicodeToCp437(Cp1252ToUnicode(b)));
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  for (unsigned char b : text) AppendUtf8(out, Cp1252ToUnicode(b));
  return out;
}

// The text's lines (CR LF, LF or CR end one), long lines broken at spaces
// to at most `width` characters.
std::vector<std::string> Lines(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  auto wrap = [&](std::string_view line) {
    do {
      size_t cut = line.size();
      if (cut > width) {
        const size_t space = line.rfind(' ', width);
        cut = space != std::string_view::npos && space > 0 ? space : width;
      }
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    } while (!line.empty());
  };
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      wrap(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

// Keys that answer a dialog: Enter or Space presses the focused button, Esc
// answers the cancel result, a button's letter presses it; Tab and the arrow
// keys move the focus.
class Chooser {
 public:
  explicit Chooser(const Dialog& d) : d_(d), focus_(d.default_button) {}
  size_t Focus() const { return focus_; }
  // The result when the key closes the dialog, else 0.
  int Key(int code) {
    const size_t n = d_.buttons.size();
    switch (code) {
      case 13: case 10: case ' ': return d_.buttons[focus_].result;
      case 27: return d_.cancel_result;
      case 9: case -77: case -80: focus_ = (focus_ + 1) % n; return 0;
      case -15: case -75: case -72: focus_ = (focus_ + n - 1) % n; return 0;
      default: break;
    }
    if (code > 0 && code < 128 && std::isalpha(code)) {
      for (size_t i = 0; i < n; ++i) {
        if (d_.buttons[i].key == std::toupper(code)) {
          focus_ = i;
          return d_.buttons[i].result;
        }
      }
    }
    return 0;
  }

 private:
  const Dialog& d_;
  size_t focus_;
};

// Waits for keys until one answers the dialog; at the end of input the
// default button answers.
template <typename Redraw>
int Answer(Crt& crt, const Dialog& d, Redraw redraw) {
  Chooser chooser(d);
  for (;;) {
    redraw(chooser.Focus());
    if (!crt.WaitForInput()) return d.buttons[d.default_button].result;
    const int code = crt.ReadKeyCode();
    if (code == 0) continue;
    if (const int result = chooser.Key(code)) return result;
  }
}

constexpr uint16_t kBoxAttr = 0x1F;       // bright white on blue
constexpr uint16_t kButtonAttr = 0x70;    // black on grey
constexpr uint16_t kFocusAttr = 0x3F;     // bright white on cyan
constexpr size_t kTextWidth = 66;

int DrawOnScreen(Crt& crt, const Dialog& d) {
  const Crt::ScreenState saved = crt.SaveScreen();
  const size_t max_lines = Crt::kRows - 6;
  std::vector<std::string> lines = Lines(ToCp437(d.text), kTextWidth);
  if (lines.size() > max_lines) lines.resize(max_lines);
  std::string caption = ToCp437(d.caption).substr(0, kTextWidth);
  std::vector<std::string> labels;
  size_t buttons_width = 0;
  for (auto& b : d.buttons) {
    labels.push_back("[" + ToCp437(b.label) + "]");
    buttons_width += labels.back().size() + (labels.size() > 1 ? 2 : 0);
  }
  size_t inner = std::max<size_t>({buttons_width, caption.size() + 2, 24});
  for (auto& l : lines) inner = std::max(inner, l.size());
  const int width = static_cast<int>(inner) + 4;
  const int height = static_cast<int>(lines.size()) + 5;
  const int top = (Crt::kRows - height) / 2, left = (Crt::kColumns - width) / 2;

  // Double-line frame in code page 437, the caption in the top edge.
  std::string edge(width, '\xCD');
  edge.front() = '\xC9';
  edge.back() = '\xBB';
  if (!caption.empty()) edge.replace((width - caption.size() - 2) / 2, caption.size() + 2, " " + caption + " ");
  crt.SetCursorSize(0);
  crt.DrawCells(top, left, edge, kBoxAttr);
  const std::string blank = "\xBA" + std::string(width - 2, ' ') + "\xBA";
  for (int r = 1; r < height - 1; ++r) crt.DrawCells(top + r, left, blank, kBoxAttr);
  for (size_t i = 0; i < lines.size(); ++i) crt.DrawCells(top + 2 + static_cast<int>(i), left + 2, lines[i], kBoxAttr);
  edge.assign(width, '\xCD');
  edge.front() = '\xC8';
  edge.back() = '\xBC';
  crt.DrawCells(top + height - 1, left, edge, kBoxAttr);

  const int buttons_row = top + height - 2;
  const int buttons_left = left + (width - static_cast<int>(buttons_width)) / 2;
  const int result = Answer(crt, d, [&](size_t focus) {
    int column = buttons_left;
    for (size_t i = 0; i < labels.size(); ++i) {
      crt.DrawCells(buttons_row, column, labels[i], i == focus ? kFocusAttr : kButtonAttr);
      column += static_cast<int>(labels[i].size()) + 2;
    }
  });
  crt.RestoreScreen(saved);
  return result;
}

void ToStandardError(std::string_view bytes) { WriteAll(STDERR_FILENO, bytes); }

// "== caption ==", the text, then the buttons with the default one in angle
// brackets, and the answer: after "->", or after "?" when a key gave it.
int WriteToStandardError(Crt& crt, const Dialog& d) {
  std::string out;
  if (!d.caption.empty()) out += "== " + ToUtf8(d.caption) + " ==\n";
  if (!d.text.empty()) out += ToUtf8(d.text) + "\n";
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    const std::string label = ToUtf8(d.buttons[i].label);
    out += (i ? " " : "") + (i == d.default_button ? "<" + label + ">" : "[" + label + "]");
  }
  int result = d.buttons[d.default_button].result;
  if (crt.Input().IsTerminal()) {
    ToStandardError(out + " ? ");
    out.clear();
    result = Answer(crt, d, [](size_t) {});
  } else {
    out += " -> ";
  }
  for (auto& b : d.buttons)
    if (b.result == result) out += ToUtf8(b.label) + "\n";
  ToStandardError(out);
  return result;
}

}  // namespace

void SetDialogPresenter(DialogPresenter presenter) { gPresenter = presenter; }

int ShowDialog(const Dialog& dialog) {
  if (gPresenter) return gPresenter(dialog);
  Crt& crt = TheConsole();
  crt.Flush();  // what the program printed comes first
  if (crt.Input().IsTerminal() && crt.Output().IsTerminal()) return DrawOnScreen(crt, dialog);
  return WriteToStandardError(crt, dialog);
}

}  // namespace basil
