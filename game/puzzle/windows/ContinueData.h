// What the continue window shows: the level and score a run goes on from.
#pragma once

#include "game/frame/UIEventData.h"

class ContinueData : public UIEventData {
public:
    ContinueData(int level, int score) : level(level), score(score) {}
    int level = 0;
    int score = 0;
};
