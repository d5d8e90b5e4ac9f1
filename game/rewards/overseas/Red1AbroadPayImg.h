// The payment platforms' badges of the logo strip, made from the template
// "Red1AbroadPayImg" and kept across scenes. Which badges show: always the
// two worldwide ones, then those of the device's country (the reward
// table's language choice).
#pragma once
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/frame/SingletonComponent.h"
#include "game/i18n/NativeSystemLanguage.h"

class Red1AbroadPayImg : public VeskGames::Singleton::SingletonComponent<Red1AbroadPayImg> {
public:
    static Red1AbroadPayImg* Instance();

    engine::ui::SpritePtr PayPayIcon, GooglePlayIcon, NubackIcon, BancoIcon, MoMoIcon, ZaloIcon, GCashIcon,
        PayMayaIcon, OVOIcon, DANAIcon, GojekIcon, LinkAjaIcon, TrueMoneyIcon, KPlusIcon, AirPay;
    std::vector<engine::ui::SpritePtr> JapanPayIcon;
    std::vector<engine::ui::SpritePtr> KRPayIcon;

    std::vector<engine::ui::SpritePtr> GetNeedShowImgList() const;
    // The same for a country (the missing sprites left out).
    std::vector<engine::ui::SpritePtr> ForCountry(vesk::NativeSystemLanguage country) const;
};
