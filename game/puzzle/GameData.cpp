#include "game/puzzle/GameData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/files/Files.h"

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

namespace {

// The file at this path could not be read and could not be set aside: it
// is not replaced, so the runs it may hold are not overwritten.
std::string& Unreplaceable() {
    static std::string path;
    return path;
}

// True when every run the file holds was taken as it is written; `problem`
// says what is wrong otherwise. A run that is not an object, or has a
// member of the wrong type, is dropped rather than kept as a made-up run;
// the readable ones are still in `out`, ranked again in their order.
bool ReadRuns(const std::string& text, const std::string& path, RecordsData& out, std::string& problem) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        problem = engine::Concat("not JSON: ", e.what());
        return false;
    }
    if (!j.is_object()) {
        problem = engine::Concat("expected an object, got ", j.type_name());
        return false;
    }
    const auto list = j.find("_list");
    if (list == j.end() || list->is_null()) return true;
    if (!list->is_array()) {
        problem = engine::Concat("\"_list\" is ", list->type_name(), ", not an array");
        return false;
    }
    int dropped = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        RecordData r;
        bool whole = row.is_object() && engine::json::FromJson(row, r, path);
        for (auto [key, value] : {std::pair<const char*, int>{"level", r.level}, {"score", r.score}, {"rank", r.rank}}) {
            if (!whole) break;
            const auto m = row.find(key);
            if (m != row.end() && !m->is_null() && !(*m == value)) {
                problem = engine::Concat("run ", i, ": \"", key, "\" cannot be read (", m->dump(), ")");
                whole = false;
            }
        }
        if (whole) {
            out.list.push_back(r);
            continue;
        }
        if (!row.is_object()) problem = engine::Concat("run ", i, " is ", row.type_name(), ", not an object");
        ++dropped;
    }
    if (dropped == 0) return true;
    for (size_t i = 0; i < out.list.size(); ++i) out.list[i].rank = int(i) + 1;
    problem = engine::Concat(problem, dropped > 1 ? engine::Concat(" (", dropped, " runs dropped)") : std::string());
    return false;
}

}  // namespace

RecordsData GameData::ReadRecords() {
    const std::string path = RecordsPath();
    std::string text;
    RecordsData data;
    std::string problem;
    switch (engine::Files::ReadAll(path, text)) {
        case engine::FileRead::Missing:
            Unreplaceable().clear();
            WriteRecords(nullptr);
            return {};
        case engine::FileRead::Ok:
            if (ReadRuns(text, path, data, problem)) {
                if (Unreplaceable() == path) Unreplaceable().clear();
                return data;
            }
            break;
        case engine::FileRead::Failed:
            problem = "the file cannot be read";
            break;
    }
    // Never let the next save overwrite runs that are only unreadable to
    // this build: the file is kept aside, byte for byte, before anything
    // is written.
    const std::string aside = engine::Files::SetAside(path);
    if (aside.empty()) {
        engine::Log::Error(engine::Concat(path, ": ", problem, "; it cannot be set aside, so it is not replaced"));
        Unreplaceable() = path;
        return data;
    }
    engine::Log::Error(engine::Concat(path, ": ", problem, "; kept as ", aside, ", ",
                                      data.list.empty() ? std::string("the saved runs start empty")
                                                        : engine::Concat("the ", data.list.size(),
                                                                         " runs that could be read are kept")));
    if (Unreplaceable() == path) Unreplaceable().clear();
    WriteRecords(&data);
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
    if (Unreplaceable() == path) {
        engine::Log::Error(engine::Concat("the saved runs are not written: ", path, " is unreadable and still in place"));
        return;
    }
    engine::Files::WriteAtomic(path, engine::json::ToJson(data).dump(2));  // logs a failure with the path
}
