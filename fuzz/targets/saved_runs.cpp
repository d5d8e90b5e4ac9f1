// The saved-runs file (RecordsData.json) as GameData reads it at start:
// whatever the file holds, the list read is one the game can rank, add a
// run to, write and read back unchanged.
#include <filesystem>
#include <string>

#include "engine/json/JsonMapping.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/puzzle/GameData.h"

MORVELITH_FUZZ_TARGET(saved_runs) {
    fuzz::GameInput input;
    const std::string path = fuzz::WriteDataFile("RecordsData.json", {reinterpret_cast<const char*>(data), size});
    RecordsData runs = GameData::ReadRecords();
    runs.Add(RecordData{.level = 7, .score = 1234, .rank = 0});
    GameData::WriteRecords(&runs);
    const RecordsData again = GameData::ReadRecords();
    if (again.list != runs.list) fuzz::Fail("the saved runs written do not read back the same");
    // Files set aside as damaged would pile up over the run.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(fuzz::DataFolder(), ec))
        if (e.path().filename().string().starts_with("RecordsData.json.bad")) std::filesystem::remove(e.path(), ec);
    return 0;
}
