// Speed buttons' groups: the buttons of one parent with the same group
// index above 0 stay down one at a time, and, unless the group allows all
// up, one of them stays down once one went down. These are the class
// library's rules, on plain states so that they test alone.
#pragma once
#include <cstdint>
#include <span>

namespace basil {

struct SpeedState {
  int32_t group = 0;  // 0: no group, the button never stays down
  bool down = false;
  bool allowAllUp = false;
};

// `siblings` are the speed buttons of the button's parent, the button
// itself included (or only the button, without a parent).

// The program sets Down.
void SetSpeedDown(std::span<SpeedState*> siblings, SpeedState& button, bool down);
// The program sets the group index, or AllowAllUp (which the whole group
// then shares).
void SetSpeedGroup(std::span<SpeedState*> siblings, SpeedState& button, int32_t group);
void SetSpeedAllowAllUp(std::span<SpeedState*> siblings, SpeedState& button, bool allow);
// The user clicks the button: a grouped button goes down, or up when the
// group allows it.
void ClickSpeedButton(std::span<SpeedState*> siblings, SpeedState& button);

}  // namespace basil
