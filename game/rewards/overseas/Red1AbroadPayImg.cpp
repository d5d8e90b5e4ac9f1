/*
 * Holds the badge sprites and builds the list for a country. Instance gets the component from its
 * template, GetNeedShowImgList looks up the device's country, and ForCountry does the choosing, so
 * it can be called for another country without changing the device's.
 */
#include "game/rewards/overseas/Red1AbroadPayImg.h"

#include "engine/ComponentRegistry.h"
#include "game/i18n/LanguageLocalizationManager.h"
#include "game/rewards/FromTemplate.h"

ENGINE_REGISTER_COMPONENT(Red1AbroadPayImg, PayPayIcon, GooglePlayIcon, NubackIcon, BancoIcon, MoMoIcon, ZaloIcon,
                          GCashIcon, PayMayaIcon, OVOIcon, DANAIcon, GojekIcon, LinkAjaIcon, TrueMoneyIcon, KPlusIcon,
                          AirPay, JapanPayIcon, KRPayIcon);

using vesk::NativeSystemLanguage;

Red1AbroadPayImg* Red1AbroadPayImg::Instance() { return rewards::FromTemplate<Red1AbroadPayImg>("Red1AbroadPayImg"); }

std::vector<engine::ui::SpritePtr> Red1AbroadPayImg::GetNeedShowImgList() const {
    return ForCountry(vesk::LanguageLocalizationManager::GetNativeSystem());
}

std::vector<engine::ui::SpritePtr> Red1AbroadPayImg::ForCountry(NativeSystemLanguage country) const {
    // The list is built in display order: for BR it is PayPay, Google Play, Nuback, Banco.
    std::vector<engine::ui::SpritePtr> list{PayPayIcon, GooglePlayIcon};
    auto add = [&](std::initializer_list<engine::ui::SpritePtr> more) { list.insert(list.end(), more); };
    switch (country) {
        case NativeSystemLanguage::JP: list.insert(list.end(), JapanPayIcon.begin(), JapanPayIcon.end()); break;
        case NativeSystemLanguage::BR: add({NubackIcon, BancoIcon}); break;
        case NativeSystemLanguage::KR: list.insert(list.end(), KRPayIcon.begin(), KRPayIcon.end()); break;
        case NativeSystemLanguage::ID: add({OVOIcon, DANAIcon}); break;
        case NativeSystemLanguage::TH: add({TrueMoneyIcon, KPlusIcon}); break;
        case NativeSystemLanguage::PH: add({GCashIcon, PayMayaIcon}); break;
        case NativeSystemLanguage::VN: add({MoMoIcon, ZaloIcon}); break;
        default: break;
    }
    // Done last, so it covers the shared and the country's badges alike; with BancoIcon unset BR
    // yields three entries and callers need not expect null.
    std::erase(list, nullptr);
    return list;
}
