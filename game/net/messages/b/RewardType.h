// The kind of a reward claim, as the server numbers them.
#pragma once

enum class RewardType : int {
    Cash = 1,
    Coin = 2,
    Bubble = 3,
    BubbleAccumulate = 4,
    Turntable = 5,
    TurntableAccumulate = 6,
    ShowExtra = 7,
};
