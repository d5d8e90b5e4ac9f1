/*
 * Turns logged errors into posts to the report server, sent one after another by a worker thread.
 * OnLoad builds the header from device data, starts the worker and then attaches the log listener.
 * From there an error passes the type and switch checks in CSLogErrorHandler, the rate limit and
 * queue bound in AddError, and is built, logged and posted by Work. The queue and texts are shared
 * under one mutex, while the switch is atomic because the listener can run on any thread. Shutdown
 * takes all this down again, so that a new load can follow.
 */
#include "game/tracking/trackers/ErrorReport.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/host/SystemInfo.h"
#include "game/config/AppConfig.h"
#include "game/net/ByteBuffer.h"
#include "game/net/HTTPRequest.h"
#include "game/platform/DeviceUtils.h"
#include "game/platform/GamePlugin.h"
#include "game/tracking/trackers/detail/TrackerSupport.h"

namespace VeskGames::Net {

namespace {

struct Pending {
    std::string condition, stackTrace;
    // The moment the error was logged, so a report that waited in the queue still shows the right
    // time.
    int64_t time;
};

// The mutex guards the queue, the three flags and the three texts. The thread and the listener id
// are touched only by OnLoad and Shutdown, without it.
struct State {
    std::mutex mutex;
    // wake tells the worker about a new entry or a stop; idle tells Flush that a post has ended.
    std::condition_variable wake, idle;
    std::deque<Pending> queue;
    bool posting = false;
    bool stop = false;
    bool running = false;  // the worker takes errors
    std::thread worker;
    int listener = 0;
    std::string header, shownHeader, url;
};
State& S() {
    // Never freed, so a thread that logs during process exit does not meet a destroyed mutex.
    static State* s = new State();
    return *s;
}

// Whether the remote configuration asks for reports: read by the log
// listener on any thread, set once a frame on the main thread.
std::atomic<bool> loaded{false}, open{false};

void UpdateSwitch() {
    if (!loaded.load(std::memory_order_relaxed)) return;
    const auto* config = VeskGames::Tracking::detail::RemoteConfig();
    // Without a remote configuration the switch stays closed.
    open.store(config && config->shouldOpenErrorReport(), std::memory_order_relaxed);
}
const bool kSwitch = engine::Engine::AddSystem(engine::SystemPhase::PreUpdate, &UpdateSwitch);

void Shutdown() {
    State& s = S();
    loaded = false;
    open = false;
    // The source of new errors is cut off before the queue is cleared.
    if (s.listener) engine::Log::RemoveListener(s.listener);
    s.listener = 0;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
        s.running = false;
        s.queue.clear();
    }
    s.wake.notify_all();
    // Joined without holding the mutex, which the worker needs in order to see stop. A post
    // already under way is finished first.
    if (s.worker.joinable()) s.worker.join();
    std::lock_guard lock(s.mutex);
    // Only reset after the join; earlier, the worker could miss the stop and wait on for ever.
    s.stop = false;
    s.posting = false;
    s.header.clear();
    s.shownHeader.clear();
    s.url.clear();
    ErrorReport::lastPostTime = ErrorReport::kNever;
}
const bool resetHook = engine::Engine::AddResetHook(&Shutdown);

// The longest start of `text` within `max` bytes that ends between UTF-8 characters.
std::string_view Cut(std::string_view text, size_t max) {
    if (text.size() <= max) return text;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte left out is one of
    // them, the cut would split a character, so it moves back. For "aé" (3 bytes) and max 2,
    // text[2] is such a byte, end drops to 1 and "a" remains.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void Work() {
    State& s = S();
    for (;;) {
        Pending next;
        std::string header, shown, url;
        {
            std::unique_lock lock(s.mutex);
            // Reached at the start and after each post, which makes this the one place where a
            // waiting Flush learns that the worker is free.
            s.posting = false;
            s.idle.notify_all();
            s.wake.wait(lock, [&] { return s.stop || !s.queue.empty(); });
            // Stop wins over entries still in the queue; they are not sent.
            if (s.stop) return;
            next = std::move(s.queue.front());
            s.queue.pop_front();
            // Set under the same lock as the pop, otherwise Flush could find an empty queue and no
            // post while this entry is still unsent.
            s.posting = true;
            header = s.header;
            shown = s.shownHeader;
            url = s.url;
        }
        const std::string time = VeskGames::Tracking::detail::DateTimeText(next.time);
        const std::string message = ErrorReport::BuildMessage(header, time, next.condition, next.stackTrace);
        // The log gets the header with the hidden identifiers. As an Info line it is ignored by
        // the error listener and does not cause another report.
        engine::Log::Info("错误日志汇报:" + ErrorReport::BuildMessage(shown, time, next.condition, next.stackTrace));
        ErrorReport::HttpPost(url, message, ErrorReport::timeOut.load());
    }
}

// A host read at load: "" when the host fails (logged by the read).
template <class F>
std::string Read(F read) {
    try {
        return read();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("ErrorReport: ") + e.what());
        return "";
    }
}

}  // namespace

void ErrorReport::OnLoad() {
    // Not set when the address is missing, so a later call tries again. In that case the header is
    // still filled in for userInfo, but no worker starts.
    if (loaded) return;
    State& s = S();
    auto* app = VeskGames::BuildTools::Config::AppConfig::Instance();
    const std::string base = app ? app->errorReportUrl : "";
    const std::string identifier = engine::Application::identifier;
    const std::string version = engine::host::SystemInfo::appVersion;
    const std::string udid = VeskGames::Utils::DeviceUtils::getDeviceUDID();
    const std::string idfa = Read([] { return VeskGames::Utils::DeviceUtils::getDeviceIdfa(); });
    const std::string imei = VeskGames::Utils::GamePlugin::GetIMEI();
    auto header = [&](const std::string& u, const std::string& a, const std::string& i) {
        return engine::Concat("APPIdentifier:", identifier, "\nAppVersion:", version, "\nUDID:", u, "\nIDFA:", a,
                              "\nIMEI:", i);
    };
    {
        std::lock_guard lock(s.mutex);
        s.header = header(udid, idfa, imei);
        s.shownHeader = header("<hidden>", "<hidden>", "<hidden>");
        s.url = base.empty() ? "" : base + kPath;
    }
    if (base.empty()) {
        engine::Log::Warning("ErrorReport: no error-report address (errorReportUrl); errors are not reported");
        return;
    }
    s.worker = std::thread(&Work);
    {
        std::lock_guard lock(s.mutex);
        s.running = true;
    }
    s.listener = engine::Log::AddListener(&CSLogErrorHandler);
    loaded = true;
    // Sets the switch now and not a frame later; it does nothing until loaded is true, hence the
    // order.
    UpdateSwitch();
    engine::Log::Info("错误日志汇报系统初始化");
}

std::string ErrorReport::userInfo() {
    std::lock_guard lock(S().mutex);
    return S().header;
}

void ErrorReport::CSLogErrorHandler(const std::string& condition, const std::string& stackTrace,
                                    engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    if (!open.load(std::memory_order_relaxed)) return;
    AddError(condition, stackTrace);
}

void ErrorReport::AddError(const std::string& condition, const std::string& stackTrace) {
    if (isSelfError) return;
    const int64_t now = engine::WallClock::NowMilliseconds();
    // exchange lets just one of two simultaneous errors see the old time. It also records errors
    // that are then dropped, so the interval counts from the previous error: with 10 seconds,
    // errors at 0, 6 and 12 send only the first.
    const int64_t last = lastPostTime.exchange(now);
    if (last != kNever && double(now - last) < double(messageUpdateSendInterval.load()) * 1000.0) return;
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        // A full queue drops the new error and keeps the older ones.
        if (!s.running || s.queue.size() >= kMaxQueued) return;
        s.queue.push_back({condition, stackTrace, now});
    }
    s.wake.notify_one();
}

std::string ErrorReport::BuildMessage(std::string_view header, std::string_view time, std::string_view condition,
                                      std::string_view stackTrace) {
    constexpr std::string_view kTime = "\nTime:", kCondition = "\nErrorCondition:", kStack = "\nErrorStackTrace";
    const size_t fixed = header.size() + kTime.size() + time.size() + kCondition.size() + kStack.size() + 1;
    // The sizes are unsigned, so a header longer than the limit would wrap around without this
    // test.
    const size_t room = fixed < kMaxMessageBytes ? kMaxMessageBytes - fixed : 0;
    // The stack goes first; a condition that does not fit alone keeps no stack.
    const size_t whole = condition.size();
    condition = Cut(condition, room);
    // With room for 100 bytes, a condition of 30 leaves 70 for the stack. One of 120 is cut and
    // the stack dropped, even if the cut at a character border left a few bytes free.
    stackTrace = condition.size() < whole ? std::string_view() : Cut(stackTrace, room - condition.size());
    std::string message;
    message.reserve(fixed + condition.size() + stackTrace.size());
    message.append(header).append(kTime).append(time).append(kCondition).append(condition).append(kStack);
    message.append(stackTrace).append("\n");
    return message;
}

std::string ErrorReport::Frame(std::string_view message) {
    const size_t n = message.size();
    ByteBuffer buffer;
    // Up to 32,763 bytes take the short form, which keeps n + 4 within a signed 16-bit number.
    if (n + 4 < 32768) {
        buffer.Put(message);
        buffer.Put(std::string_view("\0\0\0\0", 4));
    } else {
        const uint32_t length = uint32_t(n + 8);
        buffer.PutShort(0);
        // The length goes out as two halves, high one first: for 70,000 bytes it is 70,008,
        // written as 1 and 4,472.
        buffer.PutShort(int16_t(uint16_t(length >> 16)));
        buffer.PutShort(int16_t(uint16_t(length & 0xffff)));
        buffer.Put(message);
        buffer.PutShort(0);
    }
    return std::string(buffer.Data());
}

void ErrorReport::HttpPost(const std::string& url, const std::string& payload, int timeOut) {
    try {
        HTTPRequest request(url, "POST", timeOut, [](const HTTPResponse&) {});
        // A failed post must not be logged as an error, or the listener would queue a report about
        // the reporting itself.
        request.FailureLogType = engine::LogType::Warning;
        request.SetPostBytes(Frame(payload));
        request.Start();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("ErrorReport: ") + e.what());
    }
}

bool ErrorReport::Flush(int timeoutMs) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    // Returns true once nothing is queued and no post is running, at once if that already holds,
    // and false after the timeout. It does not tell whether the posts succeeded.
    return s.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return s.queue.empty() && !s.posting; });
}

}  // namespace VeskGames::Net
