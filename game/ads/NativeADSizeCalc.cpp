/*
 * Turns the native ad's template into whole screen pixels. Instance() creates the shared component
 * from the template on first use, Awake() sets its camera and scaler, and the getters then read
 * the canvas scale and the pivot of adRect, which is taken as the centre of the ad. The canvas
 * measures y upwards from the bottom, so the top getters subtract it from the screen height.
 * Without a canvas or rectangle the template's sizes are 0.
 */
#include "game/ads/NativeADSizeCalc.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Text.h"

ENGINE_REGISTER_COMPONENT_AS("NativeADSizeCalc", VeskGames::ad::NativeADSizeCalc, _canvas, adRect, canvasScaler,
                             _camera);

namespace VeskGames::ad {

using engine::Screen;
using engine::Vector2;

engine::Ref<NativeADSizeCalc> NativeADSizeCalc::instance;

NativeADSizeCalc* NativeADSizeCalc::Instance() {
    if (instance) return instance.get();
    if (engine::TemplatePtr t = engine::LoadTemplateResource(kTemplate)) {
        if (engine::GameObject* go = engine::Instantiate(t)) instance = go->GetComponent<NativeADSizeCalc>();
        if (!instance) engine::Log::Error(std::string(kTemplate) + ": the template has no NativeADSizeCalc");
    } else {
        engine::Log::Error(std::string(kTemplate) + ": the native ad's template is missing");
    }
    if (!instance) {
        // Sizes read 0: the native ad then has no place, nothing else breaks.
        engine::GameObject* go = engine::GameObject::Create("NativeADSizeCalc");
        instance = go->AddComponent<NativeADSizeCalc>();
    }
    // Forces the layout at once, because a caller reads sizes straight after this first call;
    // later calls return early and skip it.
    engine::ui::Canvas::ForceUpdateCanvases();
    return instance.get();
}

float NativeADSizeCalc::MatchFor(int screenWidth, int screenHeight) {
    // The width test comes first and keeps a zero width out of the division. 1350 / 1080 is 1.25
    // and gives 1; 1920 / 1080 is 1.78 and gives 0.
    return screenWidth > 0 && float(screenHeight) / float(screenWidth) < 1.35f ? 1.0f : 0.0f;
}

void NativeADSizeCalc::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (_canvas) _canvas->worldCamera = _camera ? _camera.get() : engine::Camera::main();
    if (canvasScaler) canvasScaler->matchWidthOrHeight = MatchFor(Screen::width, Screen::height);
}

void NativeADSizeCalc::Start() {
    engine::Log::Info(engine::Concat(GetNativeLeft(), ":", GetNativeTop()));
}

void NativeADSizeCalc::SetNativeCamera(engine::Camera* camera) {
    _camera = camera;
    if (camera && _canvas) _canvas->worldCamera = camera;
}

float NativeADSizeCalc::Scale() const { return _canvas ? _canvas->scaleFactor() : 0.0f; }

int NativeADSizeCalc::GetNaiveWidth() const { return adRect ? GetNaiveWidth(adRect->rectSize().x) : 0; }
int NativeADSizeCalc::GetNativeHeight() const { return adRect ? GetNativeHeight(adRect->rectSize().y) : 0; }
int NativeADSizeCalc::GetNaiveWidth(float w) const { return int(std::floor(Scale() * w)); }
int NativeADSizeCalc::GetNativeHeight(float h) const { return int(std::floor(Scale() * h)); }

Vector2 NativeADSizeCalc::GetScreenPos() const {
    if (!adRect || !_canvas) return {};
    const engine::Vector3 p = adRect->position();
    return _canvas->WorldToScreenPoint(p);
}

// An error is only logged and the point comes back unchanged, so callers still get an answer.
Vector2 NativeADSizeCalc::CheckedPos() const {
    const Vector2 p = GetScreenPos();
    if (std::fabs(p.x) > float(Screen::width) || std::fabs(p.y) > float(Screen::height))
        engine::Log::Error(std::string(kPlaceError));
    return p;
}

int NativeADSizeCalc::GetNativeLeft() const {
    const Vector2 p = CheckedPos();
    return int(std::floor(p.x - float(GetNaiveWidth() / 2)));
}

// The pivot does not enter the result; CheckedPos() is called for its log entry. Here width is
// already in pixels: 900 on a 1080 screen gives 90.
int NativeADSizeCalc::GetNativeLeft(int width) const {
    CheckedPos();
    return (Screen::width - width) / 2;
}

int NativeADSizeCalc::GetNativeTop() const {
    const Vector2 p = CheckedPos();
    return int(std::floor(float(Screen::height) - p.y - float(GetNativeHeight() / 2)));
}

// Unlike the width above, height is in canvas units and gets scaled: at 1080 x 1350 the scale is
// 0.703, so 750 becomes 527, and 1350 - 464.06 - 263 floors to 622.
int NativeADSizeCalc::GetNativeTop(float height) const {
    const Vector2 p = CheckedPos();
    return int(std::floor(float(Screen::height) - p.y - float(GetNativeHeight(height) / 2)));
}

}  // namespace VeskGames::ad
