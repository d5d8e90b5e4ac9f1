/*
 * Keeps a playback clock for one main clip and a list of one-shots, and tells the current backend
 * when to start, pause or stop their voices. The clock doesn't read the backend: Update feeds
 * Advance with the frame's delta, and Advance decides when a clip has ended or wrapped. state_
 * describes the main clip, while paused_ freezes the countdown of the one-shots as well. A voice_
 * of 0 means there is no main voice to control.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

float AudioSource::Effective(float scale) const { return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f); }

void AudioSource::set_time(float seconds) {
    float len = clip ? clip->length : 0;
    seconds = std::max(0.0f, seconds);
    if (len > 0) seconds = std::min(seconds, len);
    if (state_ == State::Stopped) {
        // Remembered for the next Play, which uses start_ once and then zeroes it.
        start_ = seconds;
        time_ = seconds;
        return;
    }
    // Seeking a playing clip restarts its voice at the new place.
    time_ = seconds;
    bool paused = state_ == State::Paused;
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = playing_ ? AudioBackend::Current().Play(*playing_, Effective(), loop, time_) : 0;
    // The replacement is a newly started voice, so a paused source has to pause it again.
    if (paused && voice_) AudioBackend::Current().SetPaused(voice_, true);
}

void AudioSource::Play() {
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
    paused_ = false;
    // Kept so that Advance can notice when clip is swapped afterwards.
    playing_ = clip;
    if (!clip) {
        state_ = State::Stopped;
        time_ = start_ = 0;
        return;
    }
    time_ = start_;
    start_ = 0;
    appliedVolume_ = Effective();
    voice_ = AudioBackend::Current().Play(*clip, appliedVolume_, loop, time_);
    state_ = State::Playing;
}

void AudioSource::StopVoices() {
    auto& b = AudioBackend::Current();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    for (auto& o : oneShots_) b.Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::Stop() {
    StopVoices();
    state_ = State::Stopped;
    paused_ = false;
    time_ = start_ = 0;
}

void AudioSource::Pause() {
    if (state_ != State::Playing && oneShots_.empty()) return;
    auto& b = AudioBackend::Current();
    if (voice_) b.SetPaused(voice_, true);
    for (auto& o : oneShots_) b.SetPaused(o.voice, true);
    if (state_ == State::Playing) state_ = State::Paused;
    paused_ = true;
}

void AudioSource::UnPause() {
    auto& b = AudioBackend::Current();
    if (state_ == State::Paused) {
        if (voice_) b.SetPaused(voice_, false);
        state_ = State::Playing;
    }
    for (auto& o : oneShots_) b.SetPaused(o.voice, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    int v = AudioBackend::Current().Play(*oneShot, Effective(volumeScale), false, 0);
    // Voice 0 isn't tracked. A clip of unknown length is counted as one second, after which
    // Advance stops its voice.
    if (v) oneShots_.push_back({v, volumeScale, oneShot->length > 0 ? oneShot->length : 1.0f});
}

void AudioSource::Advance(float dt) {
    auto& b = AudioBackend::Current();
    // A clip swapped under a playing source stops it.
    if (state_ != State::Stopped && clip != playing_) {
        if (voice_) b.Stop(voice_);
        voice_ = 0;
        state_ = State::Stopped;
        time_ = start_ = 0;
    }
    if (Effective() != appliedVolume_) {
        appliedVolume_ = Effective();
        if (voice_) b.SetVolume(voice_, appliedVolume_);
        for (auto& o : oneShots_) b.SetVolume(o.voice, Effective(o.scale));
    }
    // Checked after the swap and volume steps, so both still take effect while paused.
    if (paused_ || dt <= 0) return;
    for (auto& o : oneShots_) o.left -= dt;
    std::erase_if(oneShots_, [&](const OneShot& o) {
        if (o.left > 0) return false;
        b.Stop(o.voice);
        return true;
    });
    if (state_ != State::Playing) return;
    float len = playing_ ? playing_->length : 0;
    time_ += dt;
    if (len <= 0) return;  // unknown length: runs until stopped
    if (time_ >= len) {
        if (loop) {
            // Keeps the overshoot: with a 2 second clip, 5.5 becomes 1.5.
            time_ = std::fmod(time_, len);
        } else {
            if (voice_) b.Stop(voice_);
            voice_ = 0;
            state_ = State::Stopped;
            time_ = start_ = 0;
        }
    }
}

// The unscaled delta keeps timeScale from stretching the playback clock.
void AudioSource::Update() { Advance(Time::unscaledDeltaTime); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Stop also resets the position, so enabling again with playOnAwake starts from the beginning
// unless set_time is called in between.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { StopVoices(); }

ENGINE_REGISTER_COMPONENT(AudioSource, clip, volume, loop, mute, playOnAwake);

}  // namespace engine
