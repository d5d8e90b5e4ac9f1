// Behaviour of the demo scene the app shows until the puzzle exists: the
// play button pops with a tween, bursts stars and counts clicks; the music
// toggle plays or pauses a loop; the name field greets; clouds drift and
// the bar fills. Layout lives in resources/Scenes/Demo.scene.
#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui::demo {

class DemoController : public Component {
public:
    Ref<Button> play;
    Ref<Text> counter;
    Ref<Text> coins;
    Ref<ParticleSystem> burst;
    Ref<Toggle> music;
    Ref<Text> musicLabel;
    Ref<InputField> nameField;
    Ref<Text> greeting;
    Ref<Image> progress;
    Ref<Text> progressLabel;
    Ref<Button> settings;
    std::vector<Ref<Transform>> clouds;
    Ref<AudioSource> effects;
    Ref<AudioSource> loop;

    int clicks() const { return clicks_; }

    void Start() override;
    void Update() override;

private:
    void OnPlay();
    int clicks_ = 0;
    int coinCount_ = 1280;
    float progressTime_ = 0;
};

}  // namespace engine::ui::demo
