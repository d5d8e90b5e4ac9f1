// What the overseas windows share: the shared reward controls (RewardUi.h)
// under the names the overseas code uses, and the count-up of the balance
// panels.
#pragma once
#include "game/rewards/RewardUi.h"

namespace abroad2 {

using rewards::OnClick;
using rewards::SetActive;
using rewards::SetInteractable;
using rewards::SetText;

// A panel counting from what it shows to a new balance in 1.5 s.
struct CountUp {
    double shown = 0, end = 0, rate = 0;  // rate per second
    bool running = false;

    // The first value after zero shows at once.
    void To(double target, double seconds = 1.5);
    // One frame; true while the shown value changed.
    bool Step(float dt);
};

}  // namespace abroad2
