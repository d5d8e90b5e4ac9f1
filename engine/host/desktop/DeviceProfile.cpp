#include "engine/host/desktop/DeviceProfile.h"

#include "engine/host/Guid.h"

namespace engine::host::desktop {

DeviceProfile DeviceProfile::Generated() {
    DeviceProfile p;
    p.androidId = Guid::NewGuid().ToHex().substr(0, 16);  // Android IDs are 64-bit hex
    p.oaid = Guid::NewGuid().ToString();
    p.deviceUniqueIdentifier = Guid::NewGuid().ToHex();
    p.advertisingId = Guid::NewGuid().ToString();
    // Modern phones refuse the IMEI to apps without the phone permission.
    p.imei.reset();
    p.metaData = {{"VKChannelID", ""}, {"VKShow", "1"}};
    return p;
}

}  // namespace engine::host::desktop
