/*
 * Holds the current audio backend and supplies the silent one when no other is installed. The
 * silent backend keeps two records in step: a log of calls and the list of voices still open.
 * Stopping an unknown voice, or setting a pause state or volume a voice already has, leaves no
 * entry in the log.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Slot() {
    static auto* s = new std::unique_ptr<AudioBackend>(std::make_unique<NullAudioBackend>());
    return *s;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Slot(); }

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    // Assigning destroys the previous backend, so references taken from Current or Install must
    // not be used after this.
    Slot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend& NullAudioBackend::Install() {
    auto b = std::make_unique<NullAudioBackend>();
    // Taken before the move: only the pointer changes hands, so the reference stays good until the
    // next Install.
    NullAudioBackend& ref = *b;
    AudioBackend::Install(std::move(b));
    return ref;
}

int NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop, float startTime) {
    int id = next_++;
    calls_.push_back({Kind::Play, id, clip.name, volume, loop, startTime});
    voices_.push_back({id, clip.name, volume, loop, false});
    return id;
}

void NullAudioBackend::Stop(int voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    calls_.push_back({Kind::Stop, voice, it->clip});
    voices_.erase(it);
}

void NullAudioBackend::SetPaused(int voice, bool paused) {
    for (auto& v : voices_)
        if (v.id == voice && v.paused != paused) {
            v.paused = paused;
            calls_.push_back({paused ? Kind::Pause : Kind::Resume, voice, v.clip});
        }
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    for (auto& v : voices_)
        if (v.id == voice && v.volume != volume) {
            v.volume = volume;
            calls_.push_back({Kind::Volume, voice, v.clip, volume});
        }
}

std::vector<std::string> NullAudioBackend::played() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.kind == Kind::Play) out.push_back(c.clip);
    return out;
}

}  // namespace engine
