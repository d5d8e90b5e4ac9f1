// Drawing priority of a reward window: windows draw by priority first and
// opening order second. The values are the designers' numbers, kept as they
// are (UILayer20 is 15 and UILayer30 is 20).
#pragma once

namespace vesk::uiframework {

enum class EWindowPriority : int {
    UILayer0 = 0,
    UILayer10 = 10,
    UILayer20 = 15,
    UILayer30 = 20,
    UILayer40 = 40,
    UILayer50 = 50,
    UILayer60 = 60,
    UILayer70 = 70,
    UILayer80 = 80,
};

}  // namespace vesk::uiframework
