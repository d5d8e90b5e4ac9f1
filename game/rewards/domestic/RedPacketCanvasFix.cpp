#include "game/rewards/domestic/RedPacketCanvasFix.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"

ENGINE_REGISTER_COMPONENT(RedPacketCanvasFix);

float RedPacketCanvasFix::MatchFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return -1;
    return float(screenHeight) / float(screenWidth) < 1.35f ? 1.0f : 0.0f;
}

void RedPacketCanvasFix::Awake() {
    const float match = MatchFor(engine::Screen::width, engine::Screen::height);
    if (match < 0) return;
    if (auto* scaler = gameObject()->GetComponent<engine::ui::CanvasScaler>()) scaler->matchWidthOrHeight = match;
}
