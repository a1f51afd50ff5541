// The user32 functions that act on the program's own windows, by their
// synthetic handles (objects/window_messages.h). Added to the shim table
// when a program first asks for a shim library.
#pragma once

namespace basil {

void AddWindowShims();

}  // namespace basil
