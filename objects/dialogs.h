// Modal dialogs of windowed programs: the file dialogs (classes 44, 45) and
// the way message boxes are shown once a program has windows. Every one
// goes through the dialog script first when one is given (tests, demos).
#pragma once

namespace basil {

// Makes message boxes and message dialogs answer from the dialog script,
// then show in the window layer when it is open, else on the console.
void InstallDialogPresenter();

}  // namespace basil
