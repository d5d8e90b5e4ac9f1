#include "game/puzzle/GameData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace {

// Written row by row as a person reads the board, turned into [column][row].
constexpr LevelLayout FromRows(const int (&rows)[10][10]) {
    LevelLayout out{};
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) out[col][row] = rows[row][col];
    return out;
}

constexpr int kLevel1[10][10] = {
    {4, 4, 0, 0, 3, 3, 3, 2, 2, 2}, {4, 4, 4, 0, 0, 3, 3, 3, 2, 2}, {0, 4, 4, 4, 0, 0, 3, 3, 3, 2},
    {0, 0, 4, 4, 4, 0, 0, 3, 3, 3}, {3, 0, 0, 4, 4, 4, 0, 0, 3, 3}, {3, 3, 0, 0, 4, 4, 4, 0, 0, 3},
    {3, 3, 3, 0, 0, 4, 4, 4, 0, 0}, {2, 3, 3, 3, 0, 0, 4, 4, 4, 0}, {2, 2, 3, 3, 3, 0, 0, 4, 4, 4},
    {2, 2, 2, 3, 3, 3, 0, 0, 4, 4},
};
constexpr int kLevel2[10][10] = {
    {1, 1, 1, 1, 4, 4, 3, 3, 3, 3}, {1, 1, 1, 1, 4, 4, 3, 3, 3, 3}, {1, 1, 4, 4, 4, 4, 4, 4, 3, 3},
    {1, 1, 4, 0, 0, 0, 0, 4, 3, 3}, {4, 4, 4, 0, 0, 0, 0, 4, 4, 4}, {4, 4, 4, 0, 0, 0, 0, 4, 4, 4},
    {1, 1, 4, 0, 0, 0, 0, 4, 3, 3}, {1, 1, 4, 4, 4, 4, 4, 4, 3, 3}, {1, 1, 1, 1, 4, 4, 3, 3, 3, 3},
    {1, 1, 1, 1, 4, 4, 3, 3, 3, 3},
};
constexpr int kLevel3[10][10] = {
    {4, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {4, 4, 2, 2, 2, 2, 2, 2, 1, 1}, {4, 4, 4, 2, 2, 2, 2, 1, 1, 1},
    {4, 4, 4, 4, 2, 2, 1, 1, 1, 1}, {4, 4, 4, 4, 4, 1, 1, 1, 1, 1}, {4, 4, 4, 4, 4, 1, 1, 1, 1, 1},
    {4, 4, 4, 4, 0, 0, 1, 1, 1, 1}, {4, 4, 4, 0, 0, 0, 0, 1, 1, 1}, {4, 4, 0, 0, 0, 0, 0, 0, 1, 1},
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};

constexpr LevelLayout kLayouts[3] = {FromRows(kLevel1), FromRows(kLevel2), FromRows(kLevel3)};

}  // namespace

int GameData::getTargetScore(int level) {
    const int64_t lv = level;
    const int64_t target = lv <= 6 ? 2000 * lv - 1000 : lv <= 18 ? 3000 * lv - 7000 : 4000 * lv - 25000;
    return int(std::clamp<int64_t>(target, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const LevelLayout* GameData::GetPosId(int lv) {
    if (lv < 1 || lv > 3) return nullptr;
    return &kLayouts[lv - 1];
}

float GameData::getProgressLen(float min, float max, float maxLen, float minLen) {
    return (maxLen - minLen) * std::min(min / max, 1.0f) + minLen;
}

int GameData::getColorCount(int level) {
    if (level <= 10) return 4;
    if (level <= 200) return 5;
    return 6;
}

int GameData::getRewardScore(int remain) { return remain < 10 ? 2000 - 20 * remain * remain : 0; }

std::string GameData::RecordsPath() { return engine::Application::persistentDataPath + "/RecordsData.json"; }

RecordsData GameData::ReadRecords() {
    const std::string path = RecordsPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        WriteRecords(nullptr);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    RecordsData data;
    if (!engine::json::Parse(text.str(), data, path)) return {};
    return data;
}

void GameData::WriteRecords(const RecordsData* dt) {
    static const RecordsData empty;
    const RecordsData& data = dt ? *dt : empty;
    if (!engine::Application::EnsurePersistentDataPath()) {
        engine::Log::Error(engine::Concat("cannot create the folder of ", RecordsPath()));
        return;
    }
    const std::string path = RecordsPath();
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << engine::json::ToJson(data).dump(2);
        if (!out) {
            engine::Log::Error(engine::Concat("cannot write ", tmp));
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) engine::Log::Error(engine::Concat("cannot replace ", path, ": ", ec.message()));
}
