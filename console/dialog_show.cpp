// Showing a dialog on the console: drawn over the screen model whenever the
// screen is mirrored on a terminal (answered with keys when they come from a
// terminal, else with the default button), otherwise asked as text on the
// keys' terminal or written to standard error.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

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
constexpr uint16_t kNoteAttr = 0x1E;      // yellow on blue
constexpr size_t kTextWidth = 66;

// A dialog's framed box over the middle of the screen: the caption in the
// top edge, the text, an optional note line under it, then the buttons.
struct Box {
  std::vector<std::string> lines;  // code page 437, like everything here
  std::string caption, note;
  std::vector<std::string> labels;
  int top = 0, left = 0, width = 0, height = 0;
  int buttons_row = 0, buttons_left = 0;
};

Box Layout(const Dialog& d, std::string note) {
  Box box;
  box.note = std::move(note);
  const int note_rows = box.note.empty() ? 0 : 2;  // a blank row, then the note
  const size_t max_lines = static_cast<size_t>(Crt::kRows - 6 - note_rows);
  box.lines = Lines(ToCp437(d.text), kTextWidth);
  if (box.lines.size() > max_lines) box.lines.resize(max_lines);
  box.caption = ToCp437(d.caption).substr(0, kTextWidth);
  size_t buttons_width = 0;
  for (auto& b : d.buttons) {
    box.labels.push_back("[" + ToCp437(b.label) + "]");
    buttons_width += box.labels.back().size() + (box.labels.size() > 1 ? 2 : 0);
  }
  size_t inner = std::max<size_t>({buttons_width, box.caption.size() + 2, box.note.size(), 24});
  for (auto& l : box.lines) inner = std::max(inner, l.size());
  box.width = static_cast<int>(inner) + 4;
  box.height = static_cast<int>(box.lines.size()) + 5 + note_rows;
  box.top = (Crt::kRows - box.height) / 2;
  box.left = (Crt::kColumns - box.width) / 2;
  box.buttons_row = box.top + box.height - 2;
  box.buttons_left = box.left + (box.width - static_cast<int>(buttons_width)) / 2;
  return box;
}

// Double-line frame in code page 437, the caption in the top edge.
void DrawFrame(Crt& crt, const Box& box) {
  const int width = box.width;
  std::string edge(width, '\xCD');
  edge.front() = '\xC9';
  edge.back() = '\xBB';
  if (!box.caption.empty()) {
    edge.replace((width - box.caption.size() - 2) / 2, box.caption.size() + 2, " " + box.caption + " ");
  }
  crt.SetCursorSize(0);
  crt.DrawCells(box.top, box.left, edge, kBoxAttr);
  const std::string blank = "\xBA" + std::string(width - 2, ' ') + "\xBA";
  for (int r = 1; r < box.height - 1; ++r) crt.DrawCells(box.top + r, box.left, blank, kBoxAttr);
  for (size_t i = 0; i < box.lines.size(); ++i) {
    crt.DrawCells(box.top + 2 + static_cast<int>(i), box.left + 2, box.lines[i], kBoxAttr);
  }
  if (!box.note.empty()) {
    crt.DrawCells(box.top + 3 + static_cast<int>(box.lines.size()), box.left + 2, box.note, kNoteAttr);
  }
  edge.assign(width, '\xCD');
  edge.front() = '\xC8';
  edge.back() = '\xBC';
  crt.DrawCells(box.top + box.height - 1, box.left, edge, kBoxAttr);
}

void DrawButtons(Crt& crt, const Box& box, size_t focus) {
  int column = box.buttons_left;
  for (size_t i = 0; i < box.labels.size(); ++i) {
    crt.DrawCells(box.buttons_row, column, box.labels[i], i == focus ? kFocusAttr : kButtonAttr);
    column += static_cast<int>(box.labels[i].size()) + 2;
  }
}

// Keys and screen a terminal: the box, answered with keys.
int DrawOnScreen(Crt& crt, const Dialog& d) {
  const Crt::ScreenState saved = crt.SaveScreen();
  const Box box = Layout(d, {});
  DrawFrame(crt, box);
  const int result = Answer(crt, d, [&](size_t focus) { DrawButtons(crt, box, focus); });
  crt.RestoreScreen(saved);
  return result;
}

DialogPause gPause = nullptr;

// Long enough to read the text and the answer: two seconds, and one more
// for every 20 characters of caption and text, eight at most.
std::chrono::milliseconds NoKeyboardPause(const Dialog& d) {
  const size_t chars = std::min<size_t>(d.caption.size() + d.text.size(), 120);
  return std::chrono::milliseconds(2000 + 50 * chars);
}

// Screen a terminal, keys not: no key can answer, so the default button
// does. The box shows that in a note line with the default button focused,
// stays for NoKeyboardPause, and the screen comes back.
int AnswerOnScreen(Crt& crt, const Dialog& d) {
  const DialogButton& button = d.buttons[d.default_button];
  const Crt::ScreenState saved = crt.SaveScreen();
  const Box box = Layout(d, "answered: " + ToCp437(button.label) + " (no keyboard)");
  DrawFrame(crt, box);
  DrawButtons(crt, box, d.default_button);
  crt.Flush();
  const std::chrono::milliseconds pause = NoKeyboardPause(d);
  if (gPause) {
    gPause(pause);
  } else {
    std::this_thread::sleep_for(pause);
  }
  crt.RestoreScreen(saved);
  return button.result;
}

void ToStandardError(std::string_view bytes) { WriteAll(STDERR_FILENO, bytes); }

// "== caption ==", the text, then the buttons with the default one in
// angle brackets, in UTF-8.
std::string Question(const Dialog& d) {
  std::string out;
  if (!d.caption.empty()) out += "== " + ToUtf8(d.caption) + " ==\n";
  if (!d.text.empty()) out += ToUtf8(d.text) + "\n";
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    const std::string label = ToUtf8(d.buttons[i].label);
    out += (i ? " " : "") + (i == d.default_button ? "<" + label + ">" : "[" + label + "]");
  }
  return out;
}

// The label of the button with that result and a line end.
std::string AnswerLine(const Dialog& d, int result) {
  for (auto& b : d.buttons)
    if (b.result == result) return ToUtf8(b.label) + "\n";
  return "\n";
}

// Screen not a terminal: the question as text, the answer after "?" when a
// key gave it, after "->" when the default button did. With keys from a
// terminal the question is asked on that terminal, so standard output keeps
// only the program's bytes; standard error then gets a copy unless it is a
// terminal itself (where the question was already seen). When the
// terminal cannot be written, or the keys are no terminal, standard error
// alone gets it.
int AskAsText(Crt& crt, const Dialog& d) {
  const std::string question = Question(d);
  ConsoleInput& keys = crt.Input();
  if (!keys.IsTerminal()) {
    const int result = d.buttons[d.default_button].result;
    ToStandardError(question + " -> " + AnswerLine(d, result));
    return result;
  }
  const bool on_terminal = keys.Prompt(question + " ? ");
  if (!on_terminal) ToStandardError(question + " ? ");
  const int result = Answer(crt, d, [](size_t) {});
  const std::string answer = AnswerLine(d, result);
  if (!on_terminal) {
    ToStandardError(answer);
  } else {
    keys.Prompt(answer);
    if (!::isatty(STDERR_FILENO)) ToStandardError(question + " ? " + answer);
  }
  return result;
}

}  // namespace

void SetDialogPresenter(DialogPresenter presenter) { gPresenter = presenter; }
void SetDialogPause(DialogPause pause) { gPause = pause; }

int ShowDialog(const Dialog& dialog) {
  if (gPresenter) return gPresenter(dialog);
  Crt& crt = TheConsole();
  crt.Flush();  // what the program printed comes first
  if (crt.Output().IsTerminal()) {
    return crt.Input().IsTerminal() ? DrawOnScreen(crt, dialog) : AnswerOnScreen(crt, dialog);
  }
  return AskAsText(crt, dialog);
}

}  // namespace basil
