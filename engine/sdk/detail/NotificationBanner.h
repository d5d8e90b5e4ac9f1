// The phone-style banner a delivered notification shows as: the template
// "Sdk/NotificationBanner" instantiated once as the root
// "NotificationBanner" (a canvas sorted above every other, kept across
// scene loads): the app's small icon and name, the title, the text (two
// lines in the big-text style) and the large icon. It slides in from the
// top, stays AndroidNotificationCenter::kBannerMs of unscaled time and
// goes; a tap on it ("NotificationBanner/card") dismisses it at once. A
// newer notification replaces the one showing. Main thread.
#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/sdk/AndroidNotificationCenter.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace engine::sdk::detail {

class NotificationBanner : public Component {
public:
    static constexpr const char* kTemplate = "Sdk/NotificationBanner";
    static constexpr const char* kName = "NotificationBanner";

    static void Show(const ScheduledNotification& n);
    // Hides it when it shows notification `id`.
    static void Dismiss(int id);
    // The one showing now, or null.
    static NotificationBanner* Showing();
    int shownId() const { return id_; }

    void Update() override;

private:
    static NotificationBanner* Get();
    bool Bind();
    void Hide();

    Ref<GameObject> card_;
    Ref<ui::Text> title_, text_;
    Ref<ui::Image> smallIcon_, largeIcon_;
    int id_ = 0;
    bool autoCancel_ = false;
    float shownFor_ = 0;
};

}  // namespace engine::sdk::detail
