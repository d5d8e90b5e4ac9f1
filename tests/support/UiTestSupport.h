// Test fixture and builders for UI tests: a clean engine (input, sprite and
// audio state go with its reset), a 1080 x 1920 screen (so canvas units are
// screen pixels, origin at the screen centre), the null audio backend, and
// small helpers that build canvases and images in code.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Handheld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace engine::ui::testing {

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1080, 1920);
        audio = &NullAudioBackend::Install();
#ifdef MORVELITH_GENERATED_DIR
        Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
    }
    void TearDown() override {
        AudioBackend::Install(nullptr);
        EngineTest::TearDown();
    }

    static GameObject* MakeCanvas(const std::string& name, int layer = 0, int order = 0, bool raycaster = true) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<CanvasScaler>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingLayer = layer;
        c->sortingOrder = order;
        if (raycaster) go->AddComponent<GraphicRaycaster>();
        c->InternalFitRoot();
        return go;
    }

    // An image centred at `pos` (from the parent's centre).
    static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                            Color color = Color::white()) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->transform()->anchoredPosition = pos;
        go->transform()->sizeDelta = size;
        auto* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    }

    // Screen pixel of a canvas point (canvas units from the screen centre).
    static Vector2 At(float x, float y) { return {540 + x, 960 + y}; }

    NullAudioBackend* audio = nullptr;
};

}  // namespace engine::ui::testing
