#pragma once
// The analytics the game's trackers send, kept for the studio's dashboard:
//   POST /report/login        a run's login (LoginData): kept without the
//                             phone's ids; answered with the upload settings
//                             and the event table of the rules (ConfigAuthData)
//   POST /report/batch/event  a batch of events (TrackData), stored in one
//                             transaction, each record once: a batch sent
//                             again after a lost answer counts once
//   GET  /ocean/track/event/  the track-server mirror's query: the event id
//                             and its pairs, device fields hashed, "geo" dropped
//   POST /MusicError          an error report in either framing, the header's
//                             ids hashed
// A body that does not read is refused whole (400, 413 beyond 1000 records),
// nothing of it stored. None of them needs the game's device header: the
// device comes in the body.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/routes/Route.h"
#include "server/routes/Schema.h"
#include "server/routes/ServerCall.h"

namespace morvelith::server::report {

extern const Schema kLoginData;
extern const Schema kConfigAuthData;
extern const Schema kTrackData;
extern const Schema kEventHandlerData;

constexpr size_t kMaxBatchRecords = 1000;
// Counts are kept per server hour and shown per hour and per day (UTC).
constexpr int64_t kHourMs = 3600LL * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;

HttpReply Login(ServerCall& call);
HttpReply Batch(ServerCall& call);
HttpReply TrackEvent(ServerCall& call);
HttpReply MusicError(ServerCall& call);

// The message of an error report's body: n bytes and four zero bytes, or
// 00 00, n + 8 as four bytes big-endian, n bytes, 00 00. Empty when the
// body is neither (a length that does not match its size).
std::optional<std::string> Unframe(std::string_view body);

// How a stored identifier looks: a short SHA-256 of it, "" kept as "".
std::string HashedId(std::string_view value);
// Parameter names that carry a person or a phone (device ids, accounts,
// addresses, phone numbers): stored hashed, whatever event carries them.
bool IsIdentifierKey(std::string_view key);

// Deletes what is older than the rules keep (at most once an hour per
// process unless `force`); the rows deleted.
int64_t Prune(Store& store, const ServerRules& rules, int64_t nowMs, bool force = false);

}  // namespace morvelith::server::report
