// What the pass-gift window shows: passed levels, the gift level and whether
// it was opened during a level (then closing it starts no intro).
#pragma once

#include "game/frame/UIEventData.h"

class PassGiftBagData : public UIEventData {
public:
    PassGiftBagData(int level, int giftLevel, bool isPlaying) : level(level), giftLevel(giftLevel), isPlaying(isPlaying) {}
    int level = 0;
    int giftLevel = 0;
    bool isPlaying = false;
};
