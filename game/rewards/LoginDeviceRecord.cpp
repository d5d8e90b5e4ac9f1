/*
 * Adds device and channel data to a login through a static hook: Install stores the address of
 * Fill in CGLogin. Installing again stores the same pointer, so the order of the callers does not
 * matter.
 */
#include "game/rewards/LoginDeviceRecord.h"

#include "game/config/AppConfig.h"
#include "game/net/messages/CGLogin.h"
#include "game/platform/DeviceInfo.h"
#include "game/platform/GamePlugin.h"

void LoginDeviceRecord::Install() { vesk::CGLogin::deviceRecord = &LoginDeviceRecord::Fill; }

void LoginDeviceRecord::Fill(vesk::CGLogin& login) {
    const vesk::DeviceInfo& device = vesk::DeviceInfo::Instance();
    login.deviceidfa = device.DeviceIdfa;
    login.language = device.language;
    login.deviceidfv = device.DeviceIdfv;
    login.gps_adid = device.gps_adid;
    login.IMEI = VeskGames::Utils::GamePlugin::GetIMEI();
    login.OAID = VeskGames::Utils::GamePlugin::GetOAID();
    using VeskGames::BuildTools::Config::AppConfig;
    // Without an app configuration channelId keeps the value it had.
    if (AppConfig* app = AppConfig::Instance()) login.channelId = app->GetChannelID();
}
