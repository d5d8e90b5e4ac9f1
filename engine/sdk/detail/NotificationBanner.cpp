/*
 * Shows one notification at a time on a single banner object that is built on first use and then
 * reused. Show fills the nodes and activates the root; from then on Update counts the time, places
 * the card and finally hides it, unless a tap or a matching Dismiss does so sooner. The root's
 * active state is what tells whether a banner is up. Dismiss and Showing read the stored reference
 * directly, so they never build the banner.
 */
#include "engine/sdk/detail/NotificationBanner.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::sdk::detail {

ENGINE_REGISTER_COMPONENT(NotificationBanner);

namespace {

Ref<NotificationBanner>& Instance() {
    // Allocated once and never freed, so no destructor runs for it at program exit.
    static Ref<NotificationBanner>* r = new Ref<NotificationBanner>();
    return *r;
}

constexpr float kSlideSeconds = 0.25f;
constexpr float kHiddenY = 260;  // above the top edge, in reference units

}  // namespace

NotificationBanner* NotificationBanner::Get() {
    if (NotificationBanner* b = Instance().get()) return b;
    TemplatePtr t = Resources::LoadTemplate(kTemplate);
    if (!t) {
        Log::Error(std::string("AndroidNotificationCenter: the banner template ") + kTemplate + " is missing");
        return nullptr;
    }
    GameObject* root = Instantiate(t);
    if (!root) return nullptr;
    root->name = kName;
    DontDestroyOnLoad(root);
    auto* banner = root->AddComponent<NotificationBanner>();
    // The instance is stored only after Bind succeeds, so a template without its card leaves no
    // root behind and the next Show tries again.
    if (!banner->Bind()) {
        DestroyImmediate(root);
        return nullptr;
    }
    root->SetActive(false);
    Instance() = banner;
    return banner;
}

// Only the card is required. A missing title, text or icon leaves its reference empty, which is
// why Show tests each one before writing to it.
bool NotificationBanner::Bind() {
    Transform* card = transform()->Find("card");
    if (!card) {
        Log::Error(std::string(kTemplate) + ": the node card is missing");
        return false;
    }
    card_ = card->gameObject();
    auto find = [&](const char* path) -> GameObject* {
        Transform* t = card->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    if (GameObject* go = find("title")) title_ = go->GetComponent<ui::Text>();
    if (GameObject* go = find("text")) text_ = go->GetComponent<ui::Text>();
    if (GameObject* go = find("smallIcon")) smallIcon_ = go->GetComponent<ui::Image>();
    if (GameObject* go = find("largeIcon")) largeIcon_ = go->GetComponent<ui::Image>();
    if (auto* button = card_->GetComponent<ui::Button>()) {
        Ref<NotificationBanner> self(this);
        button->onClick.AddListener([self] {
            if (!self) return;
            // Journalled before Hide, which resets id_ to 0. The autoCancel_ value is only
            // reported here; the banner goes away either way.
            JournalCallback(AndroidNotificationCenter::kSdk, "OnNotificationTapped",
                            {{"id", self->id_}, {"autoCancel", self->autoCancel_}});
            self->Hide();
        });
    }
    return true;
}

void NotificationBanner::Show(const ScheduledNotification& n) {
    NotificationBanner* b = Get();
    if (!b) return;
    b->id_ = n.id;
    b->autoCancel_ = n.notification.ShouldAutoCancel;
    b->shownFor_ = 0;
    const bool bigText = n.notification.Style == NotificationStyle::BigTextStyle;
    if (b->title_) {
        b->title_->text = n.notification.Title;
        b->title_->gameObject()->SetActive(!n.notification.Title.empty());
    }
    if (b->text_) {
        b->text_->text = n.notification.Text;
        // Right under the app's line when there is no title.
        b->text_->transform()->anchoredPosition.y = n.notification.Title.empty() ? -84.0f : -130.0f;
        b->text_->horizontalOverflow = bigText ? ui::HorizontalWrapMode::Wrap : ui::HorizontalWrapMode::Overflow;
    }
    auto icon = [](ui::Image* image, const std::string& name) {
        if (!image) return;
        // An empty name gives a null sprite, and a null sprite switches the image off, so the icon
        // of an earlier notification does not linger.
        image->sprite = name.empty() ? nullptr : ui::Sprite::Load("Sdk/" + name);
        image->gameObject()->SetActive(image->sprite != nullptr);
    };
    icon(b->smallIcon_.get(), n.notification.SmallIcon);
    icon(b->largeIcon_.get(), n.notification.LargeIcon);
    b->gameObject()->SetActive(true);
    // The reused card still has the position of its last showing, so it is put above the edge
    // until Update moves it.
    b->card_->transform()->anchoredPosition.y = kHiddenY;
}

void NotificationBanner::Dismiss(int id) {
    if (NotificationBanner* b = Instance().get(); b && b->id_ == id) b->Hide();
}

NotificationBanner* NotificationBanner::Showing() {
    NotificationBanner* b = Instance().get();
    return b && b->gameObject()->activeSelf() ? b : nullptr;
}

void NotificationBanner::Hide() {
    id_ = 0;
    gameObject()->SetActive(false);
}

void NotificationBanner::Update() {
    shownFor_ += Time::unscaledDeltaTime;
    const float total = float(AndroidNotificationCenter::kBannerMs) / 1000;
    if (shownFor_ >= total) {
        Hide();
        return;
    }
    // In from the top, out the same way.
    const float in = std::min(shownFor_, total - shownFor_) / kSlideSeconds;
    const float t = std::clamp(in, 0.0f, 1.0f);
    // The term t * (2 - t) eases out, taking the card from 260 at t = 0 to -30 at t = 1. At t =
    // 0.5 it is 0.75, so y = 260 * 0.25 - 30 * 0.75 = 42.5.
    card_->transform()->anchoredPosition.y = kHiddenY * (1 - t * (2 - t)) - 30 * t * (2 - t);
}

}  // namespace engine::sdk::detail
