/*
 * Shows message boxes and the open and save file dialogs of windowed programs. Each dialog takes
 * its answer from the dialog script when one is waiting, else from the window layer, and message
 * boxes fall back to the console when no layer is open. A file dialog keeps four text properties,
 * picked by the member row's argument, and Execute writes the confirmed file back into FileName.
 */
#include "objects/dialogs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "console/dialog.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/dialog_script.h"
#include "platform/files.h"

namespace basil {
namespace {

using enum Opd;

// --- Message boxes.

int ScriptedResult(const Dialog& d, const std::string& answer) {
  // Known names map to result codes. Other text is read as a decimal number, so "7" gives 7 and
  // text without leading digits gives 0. Empty text or "default" gives the default button's
  // result.
  static const std::pair<const char*, int> kNames[] = {
      {"ok", kResultOk},       {"cancel", kResultCancel}, {"abort", kResultAbort}, {"retry", kResultRetry},
      {"ignore", kResultIgnore}, {"yes", kResultYes},     {"no", kResultNo},       {"all", kResultAll},
      {"tryagain", kResultTryAgain}, {"continue", kResultContinue}};
  for (auto [name, result] : kNames)
    if (answer == name) return result;
  if (!answer.empty() && answer != "default") return static_cast<int>(std::strtol(answer.c_str(), nullptr, 10));
  return d.buttons[d.default_button].result;
}

int PresentDialog(const Dialog& d) {
  if (auto answer = NextDialogAnswer("message", d.caption)) return ScriptedResult(d, *answer);
  if (const BasilGui* gui = OpenLayer()) {
    std::vector<BasilButton> buttons;
    std::vector<std::string> labels;
    // Reserved so that adding labels never moves the strings the earlier buttons were made from
    // with Bytes.
    labels.reserve(d.buttons.size());
    for (const DialogButton& b : d.buttons) {
      std::string label = b.label;
      if (b.key) {
        // An '&' goes before the first place the button's key occurs in its label; a key not in
        // the label leaves it unchanged.
        const size_t at = label.find(b.key);
        if (at != std::string::npos) label.insert(at, "&");
      }
      labels.push_back(std::move(label));
      buttons.push_back(BasilButton{Bytes(labels.back()), b.result});
    }
    BasilMessage m{Bytes(d.caption), Bytes(d.text), 0, buttons.data(), static_cast<int32_t>(buttons.size()),
                   static_cast<int32_t>(d.default_button), d.cancel_result};
    return gui->dialogs.message(&m);
  }
  // No windows: the console's own way.
  SetDialogPresenter(nullptr);
  const int result = ShowDialog(d);
  SetDialogPresenter(PresentDialog);
  return result;
}

// --- File dialogs.

struct FileDialog : Object {
  using Object::Object;
  Str title, filter, initialDir, fileName;
  int32_t filterIndex = 1;
};

Object* CreateOpen(Runtime&, int32_t index) { return new FileDialog(kOpenDialog, index); }
Object* CreateSave(Runtime&, int32_t index) { return new FileDialog(kSaveDialog, index); }

FileDialog& D(MemberCall& c) { return static_cast<FileDialog&>(c.self); }

enum Field { kTitle, kFilter, kInitialDir, kFileName };

Str& FieldOf(MemberCall& c) {
  FileDialog& d = D(c);
  // The array order must follow Field: the row argument kFileName (3) picks fileName.
  Str* fields[] = {&d.title, &d.filter, &d.initialDir, &d.fileName};
  return *fields[c.row.arg];
}
void SetField(MemberCall& c) { FieldOf(c) = c.Text(0); }
void GetField(MemberCall& c) { c.Push(FieldOf(c)); }
void SetFilterIndex(MemberCall& c) { D(c).filterIndex = c.Int(0); }
void GetFilterIndex(MemberCall& c) { c.Push(D(c).filterIndex); }

// Shows the dialog; on confirmation the chosen file becomes FileName (in
// the program's own form of names).
bool Execute(MemberCall& c) {
  FileDialog& d = D(c);
  const bool save = d.cls == kSaveDialog;
  std::string chosen;
  // A scripted answer of empty text or "cancel" cancels; any other answer is taken as the file
  // name, leaving FilterIndex as it was.
  if (auto answer = NextDialogAnswer(save ? "save" : "open", d.title.view())) {
    if (answer->empty() || *answer == "cancel") return false;
    chosen = *answer;
  } else {
    const BasilGui& gui = Layer(c.rt);
    const std::string dir = d.initialDir.empty() ? std::string() : ResolveName(d.initialDir.view());
    const std::string file = d.fileName.empty() ? std::string() : ResolveNewName(d.fileName.view());
    BasilFileDialog fd{save, Bytes(d.title), Bytes(d.filter), d.filterIndex, Bytes(dir), Bytes(file)};
    BasilBytes result{};
    // The layer may change the filter choice, which is kept only on confirmation; a cancel leaves
    // FileName and FilterIndex untouched.
    int32_t index = d.filterIndex;
    if (!gui.dialogs.file(&fd, &result, &index)) return false;
    chosen.assign(result.data ? result.data : "", result.size);
    d.filterIndex = index;
  }
  d.fileName = Str(WindowsName(chosen));
  return true;
}

void ExecuteStatement(MemberCall& c) { Execute(c); }
void ExecuteQuery(MemberCall& c) { c.Push(Execute(c) ? 1 : 0); }

constexpr Member kRows[] = {
    Prop(0, "title", kText, SetField, GetField, kTitle),
    Prop(1, "filter", kText, SetField, GetField, kFilter),
    Prop(2, "filterindex", kNum, SetFilterIndex, GetFilterIndex),
    Prop(3, "initialdir", kText, SetField, GetField, kInitialDir),
    Both(4, "execute", ExecuteStatement, {}, ExecuteQuery),
    Prop(5, "filename", kText, SetField, GetField, kFileName),
};
const MemberTable kFileDialogMembers{StoredRowsOf<kRows>};

}  // namespace

void InstallDialogPresenter() { SetDialogPresenter(PresentDialog); }

// Both classes share one member table; the class alone tells Execute whether to show an open or a
// save dialog.
extern const ClassBinding kOpenDialogBinding{kOpenDialog, CreateOpen, &kFileDialogMembers};
extern const ClassBinding kSaveDialogBinding{kSaveDialog, CreateSave, &kFileDialogMembers};

}  // namespace basil
