// Desktop stand-in for the phone's local notifications, in the calls the
// game makes: channels registered by id (a second registration of an id
// replaces it), notifications sent on a registered channel to fire at a
// wall-clock time (now or later, once or repeating every interval), one
// cancelled by its id, every scheduled one cancelled. Like the phone it
// keeps channels and the schedule across runs: the desktop host hands it a
// store in the data folder (SetStore); without one it keeps them in memory.
//
// A notification falls due when the wall clock reaches its time: it is
// delivered (journalled) and shown as a phone-style banner at the top of
// the screen for a few seconds (a scene object "NotificationBanner" drawn
// above everything, so it is in the window and in headless screenshots;
// tapping it dismisses it, and a notification that cancels itself on a
// tap leaves the tray). A repeating one is then scheduled again an
// interval later; any other leaves the schedule. Due notifications are
// looked for every frame at most every half second.
//
// Every call and delivery goes to the host journal ("sdk" and
// "sdkCallback" entries with "sdk": "AndroidNotificationCenter"). Main
// thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };
enum class NotificationStyle { None = 0, BigTextStyle = 2 };

struct AndroidNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    Importance importance = Importance::Default;
    bool EnableLights = false;
    bool EnableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct AndroidNotification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;  // names of the app's icons ("Sdk/" + name on the desktop)
    std::string LargeIcon;
    NotificationStyle Style = NotificationStyle::None;
    int64_t FireTime = 0;        // wall clock, milliseconds since the epoch
    int64_t RepeatInterval = 0;  // milliseconds; 0 fires once
    bool ShouldAutoCancel = false;  // a tap takes it out of the tray
    bool Cancellable = true;        // the player may swipe it away
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    AndroidNotification notification;
};

class AndroidNotificationCenter {
public:
    static constexpr const char* kSdk = "AndroidNotificationCenter";
    static constexpr int64_t kBannerMs = 4000;

    static void RegisterNotificationChannel(const AndroidNotificationChannel& channel);
    // The new notification's id (from 1); -1 when the channel was never
    // registered (the phone drops it).
    static int SendNotification(const AndroidNotification& notification, const std::string& channelId);
    static void CancelNotification(int id);
    static void CancelAllScheduledNotifications();

    static std::vector<AndroidNotificationChannel> Channels();
    // Not yet delivered (repeating ones always), by fire time.
    static std::vector<ScheduledNotification> Scheduled();

    // Where channels and schedule live: `load` reads the saved text (false
    // when there is none), `save` writes it whole. Loaded at once; saved at
    // the end of a frame that changed them. Empty functions: memory only.
    static void SetStore(std::function<bool(std::string&)> load, std::function<void(const std::string&)> save);
    // Delivers what is due now (the frame's check calls it).
    static void DeliverDue();
};

}  // namespace engine::sdk
