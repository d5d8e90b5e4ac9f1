/*
 * Fills the request from the player prefs, with empty text when nothing is stored.
 */
#include "game/net/messages/CGInstallReferrer.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/net/messages/CGLogin.h"

namespace vesk {

CGInstallReferrer::CGInstallReferrer()
    : InstallReferrer(engine::PlayerPrefs::GetString(CGLogin::INSTALL_REFERRER_KEY, "")) {}

}  // namespace vesk
