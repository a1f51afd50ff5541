// The buttons, default and cancel answers of the message box and the
// message dialog.
#include "console/dialog.h"

#include "engine/runtime.h"

namespace basil {
namespace {

// Each button pairs a result with its label and the upper-case letter that presses it.
const DialogButton kOk{kResultOk, "OK", 'O'};
const DialogButton kCancel{kResultCancel, "Cancel", 'C'};
const DialogButton kAbort{kResultAbort, "Abort", 'A'};
const DialogButton kRetry{kResultRetry, "Retry", 'R'};
const DialogButton kIgnore{kResultIgnore, "Ignore", 'I'};
const DialogButton kYes{kResultYes, "Yes", 'Y'};
const DialogButton kNo{kResultNo, "No", 'N'};
// All takes L because Abort holds A, and a message dialog can show both.
const DialogButton kAll{kResultAll, "All", 'L'};
// Result 0 means pressing Help never closes the dialog.
const DialogButton kHelp{0, "Help", 'H'};
const DialogButton kTryAgain{kResultTryAgain, "Try Again", 'T'};
// Continue shares O with OK; it appears only in set 6, which has no OK, so letters stay unique
// there.
const DialogButton kContinue{kResultContinue, "Continue", 'O'};

bool Has(const Dialog& d, int result) {
  for (auto& b : d.buttons)
    if (b.result == result) return true;
  return false;
}

size_t IndexOf(const Dialog& d, int result) {
  for (size_t i = 0; i < d.buttons.size(); ++i)
    if (d.buttons[i].result == result) return i;
  // 0 when absent; every caller checks Has first.
  return 0;
}

}  // namespace

Dialog MessageBoxDialog(std::string_view text, std::string_view caption, int32_t flags) {
  // The button sets of style values 0-6; other values show OK alone.
  static const std::vector<DialogButton> kSets[] = {
      {kOk}, {kOk, kCancel}, {kAbort, kRetry, kIgnore}, {kYes, kNo, kCancel},
      {kYes, kNo}, {kRetry, kCancel}, {kCancel, kTryAgain, kContinue},
  };
  // Low nibble picks the set: for flags 0x104, set 4 (Yes, No), and wanted is 1, so No is the
  // default.
  const unsigned set = flags & 0xF;
  Dialog d{std::string(caption), std::string(text), set < 7 ? kSets[set] : kSets[0]};
  const size_t wanted = (flags >> 8) & 0xF;
  // An out-of-range default falls back to the first button: 0x200 with OK alone gives 0.
  d.default_button = wanted < d.buttons.size() ? wanted : 0;
  // Esc answers Cancel, or OK when OK is the only button.
  if (Has(d, kResultCancel)) {
    d.cancel_result = kResultCancel;
  } else if (d.buttons.size() == 1) {
    d.cancel_result = kResultOk;
  }
  return d;
}

Dialog MessageDialog(std::string_view text, int type, int buttons, std::string_view title) {
  static const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirm"};
  // In the order the dialog shows them.
  static const std::pair<int, const DialogButton*> kByBit[] = {
      {1, &kYes},     {2, &kNo},     {4, &kOk},      {8, &kCancel}, {32, &kAbort},
      {64, &kRetry},  {128, &kIgnore}, {256, &kAll}, {16, &kHelp},
  };
  Dialog d;
  // A type from 0 to 3 takes its fixed caption; any other type takes the given title.
  d.caption = type >= 0 && type < 4 ? kCaptions[type] : std::string(title);
  d.text = text;
  // Help is checked last, so it always ends up as the rightmost button.
  for (auto [bit, button] : kByBit)
    if (buttons & bit) d.buttons.push_back(*button);
  // A mask of 0 or unknown bits gives OK alone; Help alone gives OK then Help.
  if (d.buttons.empty() || (d.buttons.size() == 1 && d.buttons[0].result == 0)) {
    d.buttons.insert(d.buttons.begin(), kOk);  // nothing that closes: OK alone
  }
  // Enter: OK, else Yes, else the first button; Esc: Cancel, else No, else OK.
  d.default_button = Has(d, kResultOk) ? IndexOf(d, kResultOk) : Has(d, kResultYes) ? IndexOf(d, kResultYes) : 0;
  for (int r : {kResultCancel, kResultNo, kResultOk}) {
    if (Has(d, r)) {
      d.cancel_result = r;
      break;
    }
  }
  return d;
}

Dialog SimpleMessage(std::string_view text, std::string_view title) {
  // The single OK is the default, and Esc also answers OK.
  return Dialog{std::string(title), std::string(text), {kOk}, 0, kResultOk};
}

std::string ProgramTitle(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.rfind('.');
  // With dot > 0, ".profile" keeps its name; "dir\\game.old.bas" gives "game.old".
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return std::string(path);
}

std::string ProgramTitle(const Runtime& rt) {
  // With no parameters the title is empty.
  return rt.parameters.empty() ? std::string() : ProgramTitle(rt.parameters[0].view());
}

int ShowProgramDialog(const Runtime& rt, const Dialog& dialog) {
  // A sandboxed run skips the console and returns the default button's result, which relies on
  // default_button indexing an existing button.
  return rt.sandboxed ? dialog.buttons[dialog.default_button].result : ShowDialog(dialog);
}

}  // namespace basil
