// The report tracker's files as a start finds them: the batch file and the
// sending file a kill left (the record format, see Records.h), and the
// cached login answer. The input is the three, cut at form feeds. They go
// through the tracker's own steps: the recovery at start, an upload's take
// and its body, then the answer's outcome the input chooses (taken,
// failed, refused), and the cached answer standing in for a login. What
// must hold: a body is JSON, records are neither lost nor made up by the
// steps, and the answer's numbers stay within their bounds.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files/Files.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "fuzz/support/game/Records.h"
#include "game/tracking/trackers/VeskDataTracker.h"
#include "game/tracking/trackers/detail/EventBatchFiles.h"

namespace {

using VeskGames::Tracking::VeskDataTracker;
using VeskGames::Tracking::detail::EventBatchFiles;

void CheckBody(const std::vector<std::string>& lines) {
    std::string logText;
    const std::string body = VeskDataTracker::BuildBatch(lines, logText);
    if (body.empty()) return;
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j["batchTrackData"].is_array() || j["batchTrackData"].size() > lines.size())
        fuzz::Fail("the batch body is not a TrackData of at most its lines' records");
    if (nlohmann::json::parse(logText, nullptr, false).is_discarded()) fuzz::Fail("the batch's log text is not JSON");
}

}  // namespace

MORVELITH_FUZZ_TARGET(tracker_batch) {
    fuzz::GameInput input;
    fuzz::Input in(data, size);
    const uint8_t outcome = in.Byte();
    const std::string_view batch = in.Until('\f'), sending = in.Until('\f'), answer = in.Rest();
    const std::string batchPath = fuzz::WriteDataFile("eventBatch.json", fuzz::RecordFile(batch));
    const std::string sendingPath = batchPath.substr(0, batchPath.size() - 5) + "Sending.json";
    if (outcome & 0x10) fuzz::WriteDataFile("eventBatchSending.json", fuzz::RecordFile(sending));
    else std::remove(sendingPath.c_str());
    std::remove((sendingPath + ".bad").c_str());

    EventBatchFiles files(batchPath);
    files.Recover();
    const size_t before = files.Count();
    // Equal records are one event (the server keeps them once too); the
    // merge may fold them.
    std::vector<std::string> lines;
    engine::Files::ReadLines(batchPath, lines);
    std::erase(lines, std::string());
    const size_t distinct = std::set<std::string>(lines.begin(), lines.end()).size();
    std::vector<std::string> taken = files.Take(VeskDataTracker::kMaxBatchRecords, VeskDataTracker::kMaxBatchBytes);
    if (taken.size() > before) fuzz::Fail("an upload took more records than the batch held");
    CheckBody(taken);
    switch (outcome % 3) {
        case 0:
            files.Confirm();
            if (files.Count() != before - taken.size()) fuzz::Fail("a confirmed upload left a count it did not take");
            break;
        case 1:
            files.MergeBack();
            if (files.Count() > before || files.Count() < distinct)
                fuzz::Fail("a failed upload's records did not all go back");
            break;
        default: files.SetAside(); break;
    }
    CheckBody(files.Take(3, VeskDataTracker::kMaxBatchBytes));
    files.MergeBack();

    VeskDataTracker::EventBatchConfigPath = fuzz::WriteDataFile("eventBatchConfig.json", fuzz::RecordFile(answer));
    if (VeskDataTracker::ApplyCachedAnswer()) {
        if (VeskDataTracker::intervalTime < VeskDataTracker::kMinIntervalTime ||
            VeskDataTracker::intervalTime > VeskDataTracker::kMaxIntervalTime || VeskDataTracker::poolSize < 1 ||
            VeskDataTracker::poolSize > VeskDataTracker::kMaxPoolSize)
            fuzz::Fail("the cached login answer set an interval or pool size out of bounds");
        if (VeskDataTracker::dynamicEventKeys &&
            VeskDataTracker::dynamicEventKeys->size() > VeskDataTracker::kMaxEventKeys)
            fuzz::Fail("the cached login answer's event table is over its bound");
    }
    return 0;
}
