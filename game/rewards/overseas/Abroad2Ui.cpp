/*
 * Moves a shown balance to its target at a steady rate: To fixes the rate, and Step, called each
 * frame, applies it until the target is reached.
 */
#include "game/rewards/overseas/Abroad2Ui.h"

#include <cmath>

namespace abroad2 {

void CountUp::To(double target, double seconds) {
    if (shown == 0) {
        shown = end = target;
        running = false;
        return;
    }
    end = target;
    rate = (end - shown) / seconds;
    running = rate != 0;
}

bool CountUp::Step(float dt) {
    if (!running) return false;
    const double step = rate * double(dt);
    // A step that would reach or pass end lands on it exactly; 100 to 103 in 1.5 s runs at 2 per
    // second.
    if (std::abs(end - shown) <= std::abs(step)) {
        shown = end;
        running = false;
    } else {
        shown += step;
    }
    return true;
}

}  // namespace abroad2
