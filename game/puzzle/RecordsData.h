// The saved runs: one record per run put aside, best score first. Stored as
// "/RecordsData.json" in the persistent data folder (GameData reads and
// writes it).
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonMapping.h"

struct RecordData {
    int level = 0;
    int score = 0;
    int rank = 0;  // 1 = best

    bool operator==(const RecordData&) const = default;
    ENGINE_JSON_FIELDS(RecordData, level, score, rank)
};

class RecordsData {
public:
    // Inserts before the first record with a lower score (a run with the same
    // score as an existing one goes after it) and renumbers the ranks from
    // there on.
    void Add(RecordData data);

    std::vector<RecordData> list;
};

// The file holds the list under "_list"; other keys are ignored.
bool ReadJson(const nlohmann::json& j, RecordsData& out, engine::json::JsonReader& reader);
void WriteJson(nlohmann::ordered_json& j, const RecordsData& value);
