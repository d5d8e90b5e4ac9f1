// The numbers that make the levels: target scores, the fixed layouts of the
// first three levels, the progress-bar length, the end-of-level bonus and the
// saved-runs file.
#pragma once

#include <array>
#include <string>

#include "game/puzzle/RecordsData.h"

// Colour index per cell, indexed [column][row] (row 0 at the top).
using LevelLayout = std::array<std::array<int, 10>, 10>;

class GameData {
public:
    // The highest level a stored run is read as.
    static constexpr int kMaxLevel = 100000000;

    // Saturates at the largest int for levels whose target would not fit.
    static int getTargetScore(int level);
    // Layout of level 1, 2 or 3; null for every other level.
    static const LevelLayout* GetPosId(int lv);
    static float getProgressLen(float min, float max, float maxLen, float minLen);

    // Colours a generated board of this level uses (levels 1 to 3 use their
    // layouts, which hold four colours).
    static int getColorCount(int level);
    // End-of-level bonus with `remain` tiles left: 2000 - 20 n^2 below ten.
    static int getRewardScore(int remain);

    // Path of the saved-runs file in the persistent data folder.
    static std::string RecordsPath();
    // A missing file is created empty. A file that cannot be read whole
    // (not JSON, the wrong shape, a read error) is first set aside as
    // "RecordsData.json.bad" (".bad.1", ... when that exists), then the list
    // holds the runs that could be read, often none.
    static RecordsData ReadRecords();
    // Null means an empty list. Replaced whole (Files::WriteAtomic), so a
    // crash never leaves half a file.
    static void WriteRecords(const RecordsData* dt);
};
