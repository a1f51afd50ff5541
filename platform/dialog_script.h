// The scripted dialog responder: with BASIL_DIALOG_SCRIPT naming a file,
// every modal dialog (message boxes, file dialogs, popup menus, font
// dialogs) is answered from that file instead of waiting for a user, so
// tests and demos never block. One answer a line, used in order:
//
//   message 6          the button result (or ok, cancel, yes, no, abort,
//                      retry, ignore, all, tryagain, continue, default)
//   open /tmp/a.txt    a file dialog: the chosen file (a host path)
//   save cancel        ... or cancelled
//   popup 3            a popup menu: menu item 3 is chosen (none: nothing)
//   font Arial 12 bold a font dialog: the font chosen, its name (spaces
//                      allowed), its size in points and any of bold,
//                      italic, underline, strikeout; "font ok" keeps the
//                      font, "font cancel" cancels
//   font apply Arial 9 ... the Apply button pressed with that font; the
//                      dialog stays open for the next font line
//
// A dialog the script has no answer for takes its default (message boxes)
// or is cancelled, with a note on standard error.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace basil {

bool DialogScriptActive();

// The answer for a dialog of `kind` ("message", "open", "save", "popup",
// "font"), described by `what` for the note; nullopt when no script is
// active, "" when the script has no answer for it.
std::optional<std::string> NextDialogAnswer(std::string_view kind, std::string_view what);

}  // namespace basil
