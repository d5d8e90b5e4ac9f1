/*
 * Inserts runs into a list ordered by falling score and maps that list to and from JSON.
 */
#include "game/puzzle/RecordsData.h"

void RecordsData::Add(RecordData data) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].score < data.score) {
            // The rank passed in is overwritten. Adding 300 to 500 and 200 puts it at index 1 with
            // rank 2, and the 200 moves to rank 3.
            data.rank = int(i) + 1;
            list.insert(list.begin() + long(i), data);
            for (size_t k = i + 1; k < list.size(); ++k) list[k].rank += 1;
            return;
        }
    }
    data.rank = int(list.size()) + 1;
    list.push_back(data);
}

bool ReadJson(const nlohmann::json& j, RecordsData& out, engine::json::JsonReader& reader) {
    if (!j.is_object()) return reader.WrongType("object", j);
    engine::json::ReadMember(j, "_list", out.list, reader);
    return true;
}

void WriteJson(nlohmann::ordered_json& j, const RecordsData& value) {
    j = nlohmann::ordered_json::object();
    j["_list"] = engine::json::ToJson(value.list);
}
