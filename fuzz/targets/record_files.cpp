// The local record files (JsonTextUtil): a file of records read whole and
// line by line into the types the game keeps in them (the report tracker's
// events and its cached login answer), every line well-formed or not; and
// the encoding's promise that what is encrypted decrypts to itself.
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "fuzz/support/game/Records.h"
#include "game/config/JsonTextUtil.h"
#include "game/tracking/trackers/VeskDataTracker.h"

namespace {
using VeskGames::Tracking::BatchTrackData;
using VeskGames::Tracking::ConfigAuthData;
using VeskGames::Utils::JsonTextUtil;
}  // namespace

MORVELITH_FUZZ_TARGET(record_files) {
    fuzz::GameInput input;
    fuzz::Input in(data, size);
    const bool raw = in.Byte() & 1;  // the file as it is, or its lines encoded
    const std::string_view text = in.Rest();
    const std::string path =
        fuzz::WriteDataFile("records.json", raw ? std::string(text) : fuzz::RecordFile(text));
    size_t seen = 0;
    if (auto all = JsonTextUtil::ReadTextToArray<BatchTrackData>(path)) seen += all->size();
    if (auto answers = JsonTextUtil::ReadTextDataArray<ConfigAuthData>(path)) seen += answers->size();
    if (auto one = JsonTextUtil::ReadText<ConfigAuthData>(path)) seen += one->poolSize;
    if (auto one = JsonTextUtil::ReadTextData<BatchTrackData>(path)) seen += one->eventName.size();
    const std::string key = JsonTextUtil::Key();
    const std::string encoded = JsonTextUtil::EncryptNew(text, key);
    if (!text.empty() && JsonTextUtil::DecryptNew(encoded, key) != std::optional<std::string>(std::string(text)))
        fuzz::Fail("a text encrypted with the key does not decrypt to itself");
    if (auto decoded = JsonTextUtil::DecryptNew(text, key)) seen += decoded->size();
    return seen == size_t(-1);
}
