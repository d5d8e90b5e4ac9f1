#include "game/net/FakerPackName.h"

#include "engine/Application.h"

namespace vesk {

std::string FakerPackName::Get() {
    if (fakerPacketName) {
        std::string name = fakerPacketName();
        if (!name.empty()) return name;
    }
    return engine::Application::identifier;
}

}  // namespace vesk
