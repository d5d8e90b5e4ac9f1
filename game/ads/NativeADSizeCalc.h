// Where the native ad goes on the screen: the template "Prefabs/
// NativeADSizeCalc" (a canvas with the rectangle "adRect" marking the
// place, layout in data) turned into screen pixels with the origin at the
// top left, as the ad SDK places its views. The canvas matches the
// screen's width, or its height on screens wider than 1 : 1.35.
// Main thread.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace VeskGames::ad {

class NativeADSizeCalc : public engine::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/NativeADSizeCalc";
    static constexpr const char* kPlaceError = "原生的播放位置可能有误！请及时修复";

    static engine::Ref<NativeADSizeCalc> instance;

    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::Transform> adRect;
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    engine::Ref<engine::Camera> _camera;

    // The component, made from the template on first use; a missing
    // template is logged and every size reads 0.
    static NativeADSizeCalc* Instance();
    // The scaler's width-or-height match for a screen: 1 (height) when
    // height / width < 1.35, else 0 (width).
    static float MatchFor(int screenWidth, int screenHeight);

    void Awake() override;
    void Start() override;

    void SetNativeCamera(engine::Camera* camera);
    // Template sizes in screen pixels, or `w` / `h` canvas units in pixels.
    int GetNaiveWidth() const;
    int GetNativeHeight() const;
    int GetNaiveWidth(float w) const;
    int GetNativeHeight(float h) const;
    // The template's left edge; the left edge of a centred rectangle of
    // `width` pixels.
    int GetNativeLeft() const;
    int GetNativeLeft(int width) const;
    // The template's top edge, or that of a rectangle `height` canvas units
    // tall centred where the template is.
    int GetNativeTop() const;
    int GetNativeTop(float height) const;
    // The template's pivot in screen pixels, origin bottom left.
    engine::Vector2 GetScreenPos() const;

private:
    float Scale() const;
    // Logs when the point lies off the screen.
    engine::Vector2 CheckedPos() const;
};

}  // namespace VeskGames::ad
