// The application (class 85). Members that need windows act only when the
// window layer is open: with no window there is nothing to minimize, and a
// title, icon or hint setting waits for the layer to open. The help members
// are kept or ignored: there is no help viewer. Ending the process is the
// end statement's way out: at once, without the run's shut-down.
#include "objects/application.h"

#include <string>

#include "engine/error.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/registry.h"
#include "objects/window_messages.h"
#include "platform/colours.h"

namespace basil {
namespace {

using enum Opd;

struct Application : Object {
  explicit Application(int32_t index) : Object(kApplication, index) {}
  std::string icon;             // the icon file's bytes; empty: the default
  bool titled = false;          // the program set a title
  Str title;
  int32_t hintColor = static_cast<int32_t>(0x80000018);  // clInfoBk
  int32_t hintPause = 500, hintShortPause = 0, hintHidePause = 2500;
  bool showHint = true;
  Str helpFile;
};

Object* CreateApplication(Runtime&, int32_t index) { return new Application(index); }

Application& A(MemberCall& c) { return static_cast<Application&>(c.self); }

void SendHints(const Application& a, const BasilGui& gui) {
  gui.desktop.set_hints(ResolveColour(a.hintColor), a.hintPause, a.hintShortPause, a.hintHidePause, a.showHint);
}

// The program's file name: the name without its folder (and, for the
// title, without its extension).
std::string ProgramName(Runtime& rt) {
  std::string path = rt.programPath.empty() && !rt.parameters.empty() ? rt.parameters[0].str() : rt.programPath;
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- Icon and title.

void SetIconBytes(MemberCall& c, std::string bytes) {
  A(c).icon = std::move(bytes);
  if (const BasilGui* gui = OpenLayer()) gui->desktop.set_app_icon(Bytes(A(c).icon));
}
// A text names an icon file; a number takes the picture register's icon.
void SetIcon(MemberCall& c) {
  SetIconBytes(c, c.args[0].isText ? ReadPictureFile(c.Text(0)) : RunState(c.rt).picture.icon);
}
// The query, too, makes the picture register's icon the application's.
void GetIcon(MemberCall& c) {
  SetIconBytes(c, RunState(c.rt).picture.icon);
  c.Push(IconHandle(A(c).icon));
}
void IconResource(MemberCall& c) { SetIconBytes(c, ResourcePicture(c.rt, c.Int(0))); }

void Handle(MemberCall& c) { c.Push(WindowHandleOf(c.rt, c.self)); }
void ExeName(MemberCall& c) { c.Push(Str(ProgramName(c.rt))); }

void SetTitle(MemberCall& c) {
  A(c).titled = true;
  A(c).title = c.Text(0);
  if (const BasilGui* gui = OpenLayer()) gui->desktop.set_title(Bytes(A(c).title));
}
void GetTitle(MemberCall& c) {
  if (A(c).titled) return c.Push(A(c).title);
  const std::string name = ProgramName(c.rt);
  const size_t dot = name.rfind('.');
  c.Push(Str(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)));
}

// --- Hints.

int32_t& HintField(MemberCall& c) {
  int32_t* fields[] = {&A(c).hintColor, &A(c).hintShortPause, &A(c).hintHidePause, &A(c).hintPause};
  return *fields[c.row.arg];
}
void SetHintField(MemberCall& c) {
  HintField(c) = c.Int(0);
  if (const BasilGui* gui = OpenLayer()) SendHints(A(c), *gui);
}
void GetHintField(MemberCall& c) { c.Push(HintField(c)); }
void SetShowHint(MemberCall& c) {
  A(c).showHint = c.Bool(0);
  if (const BasilGui* gui = OpenLayer()) SendHints(A(c), *gui);
}
void GetShowHint(MemberCall& c) { c.Push(A(c).showHint ? 1 : 0); }

// --- The rest.

void SetHelpFile(MemberCall& c) { A(c).helpFile = c.Text(0); }
void GetHelpFile(MemberCall& c) { c.Push(A(c).helpFile); }
void NoHelp(MemberCall&) {}
void EndProcess(MemberCall&) { throw ProgramExit{0}; }
void Minimize(MemberCall&) {
  if (const BasilGui* gui = OpenLayer()) gui->desktop.minimize_app();
}

constexpr Member kRows[] = {
    Both(0, "icon", SetIcon, Ops({kValue}), GetIcon),
    Stmt(1, "iconresource", IconResource, Ops({kResource})),
    Query(2, "handle", Handle),
    Query(3, "exename", ExeName),
    Prop(4, "title", kText, SetTitle, GetTitle),
    Prop(5, "hintcolor", kNum, SetHintField, GetHintField, 0),
    Prop(6, "hintshortpause", kNum, SetHintField, GetHintField, 1),
    Prop(7, "hinthidepause", kNum, SetHintField, GetHintField, 2),
    Prop(8, "hintpause", kNum, SetHintField, GetHintField, 3),
    Prop(9, "helpfile", kText, SetHelpFile, GetHelpFile),
    Stmt(10, "endprocess", EndProcess),
    Stmt(11, "minimize", Minimize),
    Stmt(12, "helpcommand", NoHelp, Ops({kNum, kNum})),
    Stmt(13, "helpcontext", NoHelp, Ops({kNum})),
    Stmt(14, "helpjump", NoHelp, Ops({kText})),
    Prop(15, "showhint", kBool, SetShowHint, GetShowHint),
};
const MemberTable kApplicationMembers{StoredRowsOf<kRows>};

}  // namespace

void ApplyApplicationState(Runtime& rt, const BasilGui& gui) {
  if (ObjectCount(rt, kApplication) == 0) return;
  auto& a = static_cast<Application&>(ObjectAt(rt, kApplication, 0));
  if (a.titled) gui.desktop.set_title(Bytes(a.title));
  if (!a.icon.empty()) gui.desktop.set_app_icon(Bytes(a.icon));
  SendHints(a, gui);
}

extern const ClassBinding kApplicationBinding{kApplication, CreateApplication, &kApplicationMembers};

}  // namespace basil
