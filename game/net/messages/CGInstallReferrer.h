// The install referrer, posted to the server address + "/" (it has no path)
// in B mode. No reply class exists: an empty answer is its success, and any
// other answer is logged as a message error and dropped.
#pragma once
#include <string>

#include "game/net/CGBase.h"

namespace vesk {

class CGInstallReferrer : public CGBase {
    VESK_REQUEST(CGInstallReferrer, "vesk.CGInstallReferrer")

public:
    // Reads the stored "INSTALL_REFERRER_KEY".
    CGInstallReferrer();

    std::string InstallReferrer;

    ENGINE_JSON_FIELDS_DERIVED(CGInstallReferrer, CGBase, InstallReferrer)
};

}  // namespace vesk
