// The install referrer reported to the game server by the start-up gate
// (B mode, no path of its own, no reply class).
#pragma once

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/net/CGBase.h"

namespace vesk {

class CGInstallReferrer : public CGBase {
public:
    std::string InstallReferrer = engine::PlayerPrefs::GetString("INSTALL_REFERRER_KEY", "");

    std::string GetReceiveType() const override { return "vesk.GCInstallReferrer"; }
};

}  // namespace vesk
