/*
 * Drives a demo screen: Start connects the widgets to their reactions, OnPlay answers the play
 * button, and Update moves the clouds and the progress bar. Widget references are checked before
 * use, so the screen still runs when some are not assigned. Clicks, coins and progress time are
 * kept as numbers here, and the labels are rewritten from them.
 */
#include "engine/ui/demo/DemoController.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/audio/Handheld.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShortcutExtensions.h"

namespace engine::ui::demo {

void DemoController::Start() {
    // The listeners capture this, so they must not be invoked after the controller is gone. They
    // fetch the other widgets when they run instead of holding pointers from Start.
    if (Button* b = play.get()) b->onClick.AddListener([this] { OnPlay(); });
    if (Toggle* t = music.get()) {
        t->onValueChanged.AddListener([this](bool on) {
            if (Text* l = musicLabel.get()) l->text = on ? "音乐 <color=#2E9E44>开</color>  Music on" : "音乐 <color=#E53935>关</color>  Music off";
            AudioSource* src = loop.get();
            // Without a loop source the handler ends here, before the click sound.
            if (!src) return;
            if (on) {
                src->clip = AudioClip::Load("Sounds/背景");
                src->loop = true;
                // Switching on starts the music from the beginning instead of resuming where it
                // was paused.
                src->set_time(0);
                src->Play();
            } else {
                src->Pause();
            }
            if (AudioSource* fx = effects.get()) fx->PlayOneShot(AudioClip::Load("Sounds/setting_click"));
        });
    }
    if (InputField* f = nameField.get()) {
        f->onEndEdit.AddListener([this](std::string name) {
            if (Text* g = greeting.get())
                g->text = name.empty() ? "写下你的名字 · Type your name"
                                       : "你好，<color=#E8862A>" + name + "</color>！ Hello, " + name + "!";
        });
    }
    if (Button* s = settings.get())
        s->onClick.AddListener([this] {
            Handheld::Vibrate();
            // -360 degrees is the same orientation as 0, so the rotate mode has to ask for the
            // full turn.
            if (Button* sb = settings.get()) DORotate(sb->transform(), {0, 0, -360}, 0.6f, RotateMode::FastBeyond360).SetEase(Ease::OutCubic);
        });
    if (Text* c = coins.get()) c->text = ToString(coinCount_);
}

void DemoController::OnPlay() {
    ++clicks_;
    coinCount_ += 10;
    Log::Info(Format("Demo: play pressed {0} times", clicks_));
    if (Text* c = counter.get()) c->text = Format("已点击 <b>{0}</b> 次 · Clicks: {0}", clicks_);
    if (Text* c = coins.get()) {
        c->text = ToString(coinCount_);
        // Ends a pop still running from a previous press and resets the scale. Otherwise quick
        // presses would have two sequences driving one scale, starting from a half-grown size.
        DOKill(c->transform());
        c->transform()->localScale = {1, 1, 1};
        DOTween::Sequence()
            .Append(DOScale(c->transform(), 1.25f, 0.08f))
            .Append(DOScale(c->transform(), 1.0f, 0.12f));
    }
    if (Button* b = play.get()) {
        Transform* t = b->transform();
        DOKill(t);
        t->localScale = {1, 1, 1};
        // Grows for 0.08 seconds and settles for 0.35, so the button's pop lasts 0.43 seconds
        // against 0.2 for the coins.
        DOTween::Sequence()
            .Append(DOScale(t, 1.18f, 0.08f).SetEase(Ease::OutQuad))
            .Append(DOScale(t, 1.0f, 0.35f).SetEase(Ease::OutBack));
    }
    if (ParticleSystem* p = burst.get()) {
        p->Stop(false);
        p->Play();
    }
    if (AudioSource* fx = effects.get()) fx->PlayOneShot(AudioClip::Load("Sounds/clickButton"));
}

void DemoController::Update() {
    // Clouds drift left and wrap around; the bar fills and starts over.
    float dt = Time::deltaTime;
    // Each cloud is 14 units per second faster than the one before: 28, 42, 56. Empty slots are
    // skipped but still count, so the others keep their speed.
    for (size_t i = 0; i < clouds.size(); ++i) {
        Transform* t = clouds[i].get();
        if (!t) continue;
        t->anchoredPosition.x -= (28.0f + 14.0f * float(i)) * dt;
        float w = t->rectSize().x;
        // A cloud 200 wide jumps from just below -200 to 1120.
        if (t->anchoredPosition.x < -w) t->anchoredPosition.x = 1080 + w * 0.2f;
    }
    progressTime_ += dt;
    // One cycle takes 6 seconds. From a progressTime_ of 0 the bar begins at 0.35 and starts over
    // after 0.65 * 6 = 3.9 seconds.
    float f = std::fmod(0.35f + progressTime_ / 6.0f, 1.0f);
    if (Image* p = progress.get()) p->fillAmount = f;
    // Rounded before the cast, which would otherwise cut 99.6 down to 99.
    if (Text* l = progressLabel.get()) l->text = Format("加载中 Loading {0}%", int(std::round(f * 100)));
}

ENGINE_REGISTER_COMPONENT(DemoController, play, counter, coins, burst, music, musicLabel, nameField, greeting, progress,
                          progressLabel, settings, clouds, effects, loop);

}  // namespace engine::ui::demo
