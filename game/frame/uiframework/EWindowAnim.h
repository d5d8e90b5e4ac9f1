// How a reward window's content comes in and goes out.
#pragma once

namespace vesk::uiframework {

enum class EWindowAnim : int {
    None = 0,
    Scale = 1,  // from zero with an overshoot; out to zero, pulled back first
};

}  // namespace vesk::uiframework
