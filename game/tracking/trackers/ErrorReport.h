// Sends the app's error and exception log lines to the studio's error-report
// endpoint (errorReportUrl + "/MusicError"), one POST per error, once the
// remote configuration switches it on (shouldOpenErrorReport). Errors less
// than messageUpdateSendInterval after the last one seen are dropped.
//
// The log listener runs on whatever thread logs; it only checks the switch
// and the throttle and queues the line. A worker thread of its own formats
// the message (the device header, the time, the line, "ErrorStackTrace" and
// the stack, no colon after it), frames it and posts it through HTTPRequest.
// The worker's own lines, a failed post's included, are logged below error
// level, so reporting never feeds itself.
//
// Framing (n bytes of UTF-8 message): below 32768 with its 4 bytes, the
// message then 4 zero bytes; otherwise 2 zero bytes, n + 8 as a 4-byte
// big-endian number, the message and 2 zero bytes. A message is cut to
// kMaxMessageBytes (the stack first).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace VeskGames::Net {

class ErrorReport {
public:
    static constexpr const char* kPath = "/MusicError";
    static constexpr size_t kMaxMessageBytes = 64 * 1024 - 8;
    // lastPostTime before any error.
    static constexpr int64_t kNever = INT64_MIN;
    // Errors waiting for the worker beyond this are dropped.
    static constexpr size_t kMaxQueued = 32;

    static inline std::atomic<float> messageUpdateSendInterval{0.1f};  // seconds
    // Epoch milliseconds of the last error seen, sent or dropped.
    static inline std::atomic<int64_t> lastPostTime{kNever};
    // Suppresses every report; nothing sets it.
    static inline std::atomic<bool> isSelfError{false};
    static inline std::atomic<int> timeOut{5000};  // milliseconds

    // The load-time start: the header, the endpoint, the listener, the
    // worker; "错误日志汇报系统初始化".
    static void OnLoad();
    // The device header posts carry ("APPIdentifier:...\nIMEI:...").
    static std::string userInfo();

    // The log listener.
    static void CSLogErrorHandler(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    // Throttles and queues one error; the clock is the wall clock's.
    static void AddError(const std::string& condition, const std::string& stackTrace);
    // Frames `payload` and posts it, blocking: the worker's step.
    static void HttpPost(const std::string& url, const std::string& payload, int timeOut);

    static std::string BuildMessage(std::string_view header, std::string_view time, std::string_view condition,
                                    std::string_view stackTrace);
    static std::string Frame(std::string_view message);

    // Tests and shutdown: waits until the queue is empty and no post runs;
    // false after `timeoutMs`.
    static bool Flush(int timeoutMs = 10000);
};

}  // namespace VeskGames::Net
