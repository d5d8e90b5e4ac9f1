/*
 * Keeps notification channels and a schedule in memory, delivers what the wall clock has made due
 * as journal entries and banners, and saves the whole as JSON through the functions given to
 * SetStore. A change only marks the state dirty and makes sure a pump component exists. The pump
 * then looks for due notifications about every half second and writes a dirty state at the end of
 * its Update. Loading replaces channels and schedule together or leaves both as they were.
 */
#include "engine/sdk/AndroidNotificationCenter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/detail/NotificationBanner.h"

namespace engine::sdk {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The clock is polled, so a scheduled notification may appear up to about half a second, plus a
// frame, after its fire time.
constexpr float kCheckSeconds = 0.5f;

struct State {
    std::vector<AndroidNotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    // Ids are handed out in rising order and not reused within a run, so an old id cannot cancel a
    // newer notification.
    int nextId = 1;
    std::function<bool(std::string&)> load;
    std::function<void(const std::string&)> save;
    // Set when channels or schedule differ from what was last written; Flush clears it.
    bool dirty = false;
};

State& S() {
    static State* s = new State();
    return *s;
}

// The fresh State has no store functions either, so the next run keeps everything in memory until
// SetStore is called again.
const bool resetHook = Engine::AddResetHook([] { S() = State(); });

// The frame's part: due notifications, the store, the banner's time.
class NotificationPump : public Component {
public:
    void Update() override {
        sinceCheck_ += Time::unscaledDeltaTime;
        if (sinceCheck_ >= kCheckSeconds) {
            // Starts again from zero instead of carrying the surplus: after a 2 s frame there is
            // one check, not one more in each of the next few frames.
            sinceCheck_ = 0;
            AndroidNotificationCenter::DeliverDue();
        }
        // Comes after DeliverDue, so removals and moved fire times are saved in the same frame as
        // the delivery.
        Flush();
    }

    static void Flush() {
        State& s = S();
        if (s.dirty && s.save) s.save(Save().dump(1));
        // Cleared without a save function too. Changes made in memory only are therefore not
        // written to a store that is set later, until something changes again.
        s.dirty = false;
    }

    // The keys written here and in the two ToJson functions are the ones Load reads, and enums are
    // stored as their numbers; change both sides together.
    static ordered_json Save() {
        ordered_json j;
        j["nextId"] = S().nextId;
        j["channels"] = ordered_json::array();
        for (const auto& c : S().channels) j["channels"].push_back(ToJson(c));
        j["scheduled"] = ordered_json::array();
        for (const auto& n : S().scheduled)
            j["scheduled"].push_back({{"id", n.id}, {"channel", n.channelId}, {"notification", ToJson(n.notification)}});
        return j;
    }

    static ordered_json ToJson(const AndroidNotificationChannel& c) {
        return {{"id", c.Id},
                {"name", c.Name},
                {"description", c.Description},
                {"importance", int(c.importance)},
                {"lights", c.EnableLights},
                {"vibration", c.EnableVibration},
                {"lockScreenVisibility", int(c.lockScreenVisibility)}};
    }
    static ordered_json ToJson(const AndroidNotification& n) {
        return {{"title", n.Title},         {"text", n.Text},
                {"smallIcon", n.SmallIcon}, {"largeIcon", n.LargeIcon},
                {"style", int(n.Style)},    {"fireTime", n.FireTime},
                {"repeatInterval", n.RepeatInterval}, {"autoCancel", n.ShouldAutoCancel},
                {"cancellable", n.Cancellable}};
    }

private:
    float sinceCheck_ = 0;
};

ENGINE_REGISTER_COMPONENT(NotificationPump);

Ref<NotificationPump>& Pump() {
    static Ref<NotificationPump>* r = new Ref<NotificationPump>();
    return *r;
}

void EnsurePump() {
    if (Pump()) return;
    GameObject* go = GameObject::Create("NotificationCenter");
    // The pump has to survive scene loads, or the schedule would no longer be checked or saved.
    DontDestroyOnLoad(go);
    Pump() = go->AddComponent<NotificationPump>();
}

// Does not write by itself: several changes in one frame end in a single save by the pump.
void Changed() {
    S().dirty = true;
    EnsurePump();
}

void Journal(const char* method, ordered_json args, const ordered_json* result = nullptr,
             const char* ignored = nullptr) {
    detail::JournalCall(AndroidNotificationCenter::kSdk, method, std::move(args), result, ignored);
}

// A saved store that does not read is dropped whole (logged): the phone
// would have lost it too, and a half-read schedule would be worse.
bool Load(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // Everything is read into a local State and moved over only at the end, so an exception
    // halfway leaves the current channels and schedule untouched.
    State fresh;
    try {
        fresh.nextId = std::max(1, j.value("nextId", 1));
        for (const auto& c : j.at("channels")) {
            AndroidNotificationChannel ch;
            // Fields read with at() are required and throw when absent; those read with value()
            // fall back to a default, here and in the schedule below.
            ch.Id = c.at("id").get<std::string>();
            ch.Name = c.value("name", "");
            ch.Description = c.value("description", "");
            ch.importance = Importance(c.value("importance", 3));
            ch.EnableLights = c.value("lights", false);
            ch.EnableVibration = c.value("vibration", false);
            ch.lockScreenVisibility = LockScreenVisibility(c.value("lockScreenVisibility", 1));
            fresh.channels.push_back(std::move(ch));
        }
        for (const auto& e : j.at("scheduled")) {
            ScheduledNotification s;
            s.id = e.at("id").get<int>();
            s.channelId = e.at("channel").get<std::string>();
            const json& n = e.at("notification");
            s.notification.Title = n.value("title", "");
            s.notification.Text = n.value("text", "");
            s.notification.SmallIcon = n.value("smallIcon", "");
            s.notification.LargeIcon = n.value("largeIcon", "");
            s.notification.Style = NotificationStyle(n.value("style", 0));
            s.notification.FireTime = n.at("fireTime").get<int64_t>();
            // A negative interval is read as 0, which means the notification fires once.
            s.notification.RepeatInterval = std::max<int64_t>(0, n.value("repeatInterval", int64_t(0)));
            s.notification.ShouldAutoCancel = n.value("autoCancel", false);
            s.notification.Cancellable = n.value("cancellable", true);
            // Lifts the counter above each saved id: a saved nextId of 3 beside a notification
            // with id 7 gives 8, so no id is handed out twice.
            fresh.nextId = std::max(fresh.nextId, s.id + 1);
            fresh.scheduled.push_back(std::move(s));
        }
    } catch (const json::exception& e) {
        Log::Error(std::string("AndroidNotificationCenter: the saved schedule does not read (") + e.what() +
                   "); it starts empty");
        return false;
    }
    // Only the saved parts are replaced; the store functions and the dirty flag stay.
    State& s = S();
    s.channels = std::move(fresh.channels);
    s.scheduled = std::move(fresh.scheduled);
    s.nextId = fresh.nextId;
    return true;
}

// The pointer goes into the channel vector and is invalid once a channel is added, so it must not
// be kept.
const AndroidNotificationChannel* FindChannel(const std::string& id) {
    for (const auto& c : S().channels)
        if (c.Id == id) return &c;
    return nullptr;
}

}  // namespace

void AndroidNotificationCenter::RegisterNotificationChannel(const AndroidNotificationChannel& channel) {
    Journal("RegisterNotificationChannel", ordered_json::array({NotificationPump::ToJson(channel)}));
    auto& list = S().channels;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.Id == channel.Id; });
    // Replaced in place. Scheduled notifications name their channel by id, so they stay attached
    // to it.
    if (it != list.end()) *it = channel;
    else list.push_back(channel);
    Changed();
}

int AndroidNotificationCenter::SendNotification(const AndroidNotification& notification, const std::string& channelId) {
    ordered_json args = ordered_json::array({NotificationPump::ToJson(notification), channelId});
    // A refused notification uses up no id and leaves the schedule as it is.
    if (!FindChannel(channelId)) {
        const ordered_json result = -1;
        Journal("SendNotification", std::move(args), &result, "no such channel");
        return -1;
    }
    State& s = S();
    const int id = s.nextId++;
    const ordered_json result = id;
    Journal("SendNotification", std::move(args), &result);
    s.scheduled.push_back({id, channelId, notification});
    Changed();
    // One due now shows this frame, as the phone would show it at once.
    if (notification.FireTime <= WallClock::NowMilliseconds()) DeliverDue();
    return id;
}

void AndroidNotificationCenter::CancelNotification(int id) {
    Journal("CancelNotification", ordered_json::array({id}));
    std::erase_if(S().scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    // The notification may have been delivered already and be on screen, so the banner is
    // dismissed as well as the schedule entry. An id that is not scheduled erases nothing.
    detail::NotificationBanner::Dismiss(id);
    Changed();
}

void AndroidNotificationCenter::CancelAllScheduledNotifications() {
    Journal("CancelAllScheduledNotifications", ordered_json::array());
    // Leaves the banner alone, unlike CancelNotification: only what is yet to fire is dropped.
    S().scheduled.clear();
    Changed();
}

std::vector<AndroidNotificationChannel> AndroidNotificationCenter::Channels() { return S().channels; }

std::vector<ScheduledNotification> AndroidNotificationCenter::Scheduled() {
    std::vector<ScheduledNotification> out = S().scheduled;
    // Sorts a copy; notifications with the same fire time keep the order they were sent in.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.notification.FireTime < b.notification.FireTime;
    });
    return out;
}

void AndroidNotificationCenter::SetStore(std::function<bool(std::string&)> load,
                                         std::function<void(const std::string&)> save) {
    NotificationPump::Flush();  // what the last store has not written yet
    State& s = S();
    s.load = std::move(load);
    s.save = std::move(save);
    std::string text;
    // A pump is needed at once only for a loaded schedule; otherwise the first change makes one.
    if (s.load && s.load(text) && Load(text) && !s.scheduled.empty()) EnsurePump();
}

// Works in two passes: the schedule is brought up to date first and the banners are shown
// afterwards, so nothing done while showing can disturb the loop's iterator.
void AndroidNotificationCenter::DeliverDue() {
    const int64_t now = WallClock::NowMilliseconds();
    State& s = S();
    std::vector<ScheduledNotification> due;
    for (auto it = s.scheduled.begin(); it != s.scheduled.end();) {
        AndroidNotification& n = it->notification;
        if (n.FireTime > now) {
            ++it;
            continue;
        }
        // Copied before the fire time moves on, so the delivered one carries the time it was due.
        due.push_back(*it);
        if (n.RepeatInterval > 0) {
            // Missed repeats while the device was off show once, as one.
            const int64_t missed = (now - n.FireTime) / n.RepeatInterval + 1;
            n.FireTime += missed * n.RepeatInterval;
            ++it;
        } else {
            it = s.scheduled.erase(it);
        }
        s.dirty = true;
    }
    for (const ScheduledNotification& n : due) {
        detail::JournalCallback(kSdk, "OnNotificationReceived",
                                {{"id", n.id}, {"channel", n.channelId}, {"text", n.notification.Text}});
        detail::NotificationBanner::Show(n);
    }
}

}  // namespace engine::sdk
