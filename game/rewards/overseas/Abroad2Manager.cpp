#include "game/rewards/overseas/Abroad2Manager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

ENGINE_REGISTER_COMPONENT(Abroad2Manager);

std::shared_ptr<RedPacketListener> Abroad2Manager::redPacketListener;

namespace {
const bool resetHook = engine::Engine::AddResetHook([] { Abroad2Manager::redPacketListener.reset(); });
}

void Abroad2Manager::loadConfig(const vesk::RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener) {
    redPacketListener = std::move(listener);
    redPacketConfig = config;
    isInit = true;
    engine::Log::Info("Abroad2Manager.loadConfig");
}
