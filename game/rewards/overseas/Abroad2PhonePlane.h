// The phone entry of the overlay: shown while the player has a phone order
// and the offer's last day ("NEW_USER_PHONE_TIME", against the login's
// day) has not come. A tap asks for the order ("/b/cash" PhoneDetail with
// its step), whose reply opens the phone window; one request at a time.
#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "game/frame/events/IRelease.h"

class Abroad2PhonePlane : public engine::Component {
public:
    engine::Ref<engine::ui::Button> btn;

    void Awake() override;
    void OnDestroy() override;
    // Shown or hidden by the order and the offer's days.
    void Refresh();
    void OnTap();
    bool sending() const { return sending_; }

private:
    bool sending_ = false;
    std::shared_ptr<vesk::uiframework::IRelease> model_, reply_;
};
