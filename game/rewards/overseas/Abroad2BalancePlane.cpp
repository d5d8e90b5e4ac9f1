#include "game/rewards/overseas/Abroad2BalancePlane.h"

#include "engine/Time.h"

void Abroad2BalancePlane::Awake() {
    abroad2::SetText(moneyNum.get(), "");
    abroad2::SetActive(allObj.get(), true);
    count_.shown = count_.end = Stored();
    Show();
    subscription_ = Changed().Subscribe({this, &Abroad2BalancePlane::OnChange});
    abroad2::OnClick(showBtn.get(), [this] { OpenOffers(); });
    abroad2::OnClick(show2Btn.get(), [this] { OpenOffers(); });
}

void Abroad2BalancePlane::OnDestroy() {
    if (subscription_) subscription_->Release();
    subscription_.reset();
}

void Abroad2BalancePlane::OnChange() {
    count_.To(Stored());
    Show();
}

void Abroad2BalancePlane::Update() {
    if (!count_.running) return;
    count_.Step(engine::Time::deltaTime);
    Show();
}

void Abroad2BalancePlane::Show() {
    Counted();
    abroad2::SetText(moneyNum.get(), Text(count_.shown));
}
