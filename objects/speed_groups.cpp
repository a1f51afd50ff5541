#include "objects/speed_groups.h"

namespace basil {
namespace {

// The button's news to its group: another button that is down goes up,
// and every member takes the group's AllowAllUp from it.
void UpdateExclusive(std::span<SpeedState*> siblings, SpeedState& button) {
  if (button.group == 0) return;
  for (SpeedState* other : siblings) {
    if (other == &button || other->group != button.group) continue;
    if (other->down && button.down) other->down = false;
    other->allowAllUp = button.allowAllUp;
  }
}

}  // namespace

void SetSpeedDown(std::span<SpeedState*> siblings, SpeedState& b, bool down) {
  if (b.group == 0) down = false;
  if (down == b.down) return;
  // A button that is down stays down unless its group allows all up.
  if (b.down && !b.allowAllUp) return;
  b.down = down;
  if (down) UpdateExclusive(siblings, b);
}

void SetSpeedGroup(std::span<SpeedState*> siblings, SpeedState& b, int32_t group) {
  b.group = group;
  UpdateExclusive(siblings, b);
}

void SetSpeedAllowAllUp(std::span<SpeedState*> siblings, SpeedState& b, bool allow) {
  b.allowAllUp = allow;
  UpdateExclusive(siblings, b);
}

void ClickSpeedButton(std::span<SpeedState*> siblings, SpeedState& b) {
  if (b.group != 0) SetSpeedDown(siblings, b, !b.down);
}

}  // namespace basil
