// Message boxes and message dialogs. Until programs have windows, a dialog
// goes where the console's standard input and output let it be read:
//   keys and screen a terminal: drawn over the screen, answered with a key;
//   screen only: drawn over the screen and answered with its default button,
//     which the box says for a moment before the screen comes back;
//   keys only: asked as text on the keys' terminal, answered with a key
//     (standard output keeps only the program's bytes);
//   neither: written to standard error, answered with its default button.
// Texts are code page 1252 bytes.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basil {

struct Runtime;

// Results of the buttons, as the platform numbers them.
enum DialogResult : int {
  kResultOk = 1, kResultCancel = 2, kResultAbort = 3, kResultRetry = 4, kResultIgnore = 5,
  kResultYes = 6, kResultNo = 7, kResultAll = 8, kResultTryAgain = 10, kResultContinue = 11,
};

struct DialogButton {
  int result;          // 0: the button does not close the dialog (Help)
  std::string label;
  char key;            // the letter that presses it (upper case), 0 for none
};

struct Dialog {
  std::string caption;
  std::string text;
  std::vector<DialogButton> buttons;  // never empty
  size_t default_button = 0;          // index; pressed by Enter at first
  int cancel_result = 0;              // what Esc answers; 0: Esc does nothing
};

// The message box: style flags = the platform's bits (buttons in bits 0-3,
// the default button in bits 8-11).
Dialog MessageBoxDialog(std::string_view text, std::string_view caption, int32_t flags);
// The message dialog: type 0 warning, 1 error, 2 information, 3
// confirmation, anything else custom (captioned with the program's title);
// buttons a mask of 1 Yes, 2 No, 4 OK, 8 Cancel, 16 Help, 32 Abort,
// 64 Retry, 128 Ignore, 256 All, where no known bit means OK alone.
Dialog MessageDialog(std::string_view text, int type, int buttons, std::string_view title);
// A message with one OK button, captioned with the program's title.
Dialog SimpleMessage(std::string_view text, std::string_view title);

// The program's title: its file name without directory and extension.
std::string ProgramTitle(std::string_view program_path);
std::string ProgramTitle(const Runtime& rt);  // of parameter 0

// Shows the dialog on the process's console and returns the result of the
// button chosen.
int ShowDialog(const Dialog& dialog);
// Where dialogs are shown; nullptr restores the console's own way.
using DialogPresenter = int (*)(const Dialog& dialog);
void SetDialogPresenter(DialogPresenter presenter);
// How a dialog answered without a keyboard waits while it stays on the
// screen (tests look at the screen then); nullptr restores sleeping.
using DialogPause = void (*)(std::chrono::milliseconds how_long);
void SetDialogPause(DialogPause pause);
// ShowDialog for a running program; a sandboxed run (fuzzing) shows nothing
// and answers with the default button.
int ShowProgramDialog(const Runtime& rt, const Dialog& dialog);

}  // namespace basil
