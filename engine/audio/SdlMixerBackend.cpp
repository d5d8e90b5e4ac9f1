/*
 * Plays clips on SDL_mixer channels and hands out voice ids even before the device is open. Open
 * starts a worker that runs OpenDevice; until its result is taken in, Play, Stop, SetPaused and
 * SetVolume work on waiting_, afterwards on voices_. Activate is the one-time hand-over between
 * the two, reached from the posted callback, WaitForDevice or Ready, whichever comes first. Apart
 * from the worker's body the code expects the main thread, since only state_ is atomic.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"

namespace engine {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::function<void()> beforeDevice) {
#ifdef MORVELITH_GENERATED_DIR
    Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    // The posted callback may run after the backend is gone, so it holds a weak reference to this
    // link and checks owner. The worker itself can use the raw pointer because the destructor
    // joins it.
    b->link_ = std::make_shared<Link>(Link{b.get()});
    std::weak_ptr<Link> link = b->link_;
    b->worker_ = std::thread([self = b.get(), link, before = std::move(beforeDevice)] {
        if (before) before();
        self->OpenDevice();
        // SDL keeps per-thread state (its error text) that only its own
        // threads free at their end.
        SDL_TLSCleanup();
        // The waiting sounds start on the main thread, at the next frame.
        Engine::Post([link] {
            if (auto l = link.lock(); l && l->owner) l->owner->Activate();
        });
    });
    return b;
}

// Worker thread: touches nothing the main thread uses until state_ says so.
void SdlMixerBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are off");
        state_.store(int(Device::Failed), std::memory_order_release);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: the audio device does not open (") + Mix_GetError() + "); sounds are off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(int(Device::Failed), std::memory_order_release);
        return;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels)) {
        // The device may run with another spec than the one asked for, and Start needs the real
        // figures to turn seconds into bytes. Two 16-bit channels make 2 * 2 = 4 bytes a frame.
        frameBytes_ = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
        rate_ = freq;
    }
    Mix_AllocateChannels(32);
    // Stored last, with release: a main thread that reads Open through device() also sees
    // frameBytes_, rate_ and a mixer that is set up.
    state_.store(int(Device::Open), std::memory_order_release);
}

SdlMixerBackend::~SdlMixerBackend() {
    link_->owner = nullptr;
    if (worker_.joinable()) worker_.join();
    if (device() != Device::Open) return;
    // Channels halt before their chunks are freed, and the offset views go before the cached
    // samples they point into.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        if (v.offset) Mix_FreeChunk(v.offset);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::WaitForDevice() {
    if (worker_.joinable()) worker_.join();
    Activate();
}

bool SdlMixerBackend::Ready() {
    // A call that arrives after the device has settled but before the posted callback starts the
    // waiting sounds first, so the voice it names is already on its channel.
    if (!activated_ && device() != Device::Opening) Activate();
    return device() == Device::Open;
}

void SdlMixerBackend::Activate() {
    if (activated_ || device() == Device::Opening) return;
    activated_ = true;
    if (worker_.joinable()) worker_.join();  // done already: it set the state last
    std::vector<Waiting> waiting;
    // Swapped out before the device check, so a failed device drops the waiting sounds for good.
    waiting.swap(waiting_);
    if (device() != Device::Open) return;
    const Clock::time_point now = Clock::now();
    for (Waiting& w : waiting) {
        // The place reached by now is the start time, plus what was played before the last pause,
        // plus the current run unless paused. A 10 s loop asked for from 4 s that waited 9 s comes
        // to 13 and goes on at 3; without loop it is skipped. A length of 0 leaves the place
        // unwrapped.
        double at = double(w.startTime) + w.played;
        if (!w.paused) at += std::chrono::duration<double>(now - w.since).count();
        if (w.length > 0) {
            if (w.loop)
                at = std::fmod(at, double(w.length));
            else if (at >= double(w.length))
                continue;  // it would be over by now
        }
        if (Start(w.id, w.file, w.volume, w.loop, float(at)) && w.paused)
            if (Voice* v = Find(w.id)) Mix_Pause(v->channel);
    }
}

SdlMixerBackend::Waiting* SdlMixerBackend::FindWaiting(int voice) {
    for (Waiting& w : waiting_)
        if (w.id == voice) return &w;
    return nullptr;
}

Mix_Chunk* SdlMixerBackend::Chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) Log::Warning("Audio: cannot load " + file + ": " + Mix_GetError());
    // A failed load is kept as null too, so a bad file is tried and logged once.
    chunks_[file] = c;
    return c;
}

// Drops voices whose channel has ended or now holds another chunk; channels are reused, so the
// chunk pointer tells whose sound it is. Mix_Playing also counts a paused channel, so paused
// voices stay.
void SdlMixerBackend::Sweep() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        if (!Mix_Playing(v.channel) || Mix_GetChunk(v.channel) != v.chunk) {
            if (v.offset) {
                if (Mix_GetChunk(v.channel) == v.offset) Mix_HaltChannel(v.channel);
                Mix_FreeChunk(v.offset);
            }
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives null for a voice that has ended, even before a sweep removes it, so a late Stop or
// SetVolume does not reach another sound on the same channel.
SdlMixerBackend::Voice* SdlMixerBackend::Find(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    if (!Mix_Playing(it->second.channel) || Mix_GetChunk(it->second.channel) != it->second.chunk) return nullptr;
    return &it->second;
}

int SdlMixerBackend::playingCount() {
    if (!Ready()) return 0;
    Sweep();
    return int(voices_.size());
}

int SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop, float startTime) {
    // 0 stands for no voice, as real ids start at 1.
    if (clip.file.empty()) return 0;
    if (!Ready()) {
        if (device() == Device::Failed) return 0;
        const int id = next_++;
        waiting_.push_back(Waiting{id, clip.file, clip.length, volume, startTime, loop, false, 0, Clock::now()});
        return id;
    }
    return Start(next_++, clip.file, volume, loop, startTime);
}

int SdlMixerBackend::Start(int id, const std::string& file, float volume, bool loop, float startTime) {
    Sweep();
    Mix_Chunk* base = Chunk(file);
    if (!base) return 0;
    Mix_Chunk* chunk = base;
    Mix_Chunk* offset = nullptr;
    if (startTime > 0) {
        // Counts whole frames before turning them into bytes, so the view begins on a frame
        // boundary: 0.5 s at 44100 Hz with 4-byte frames skips 22050 * 4 = 88200 bytes. A start at
        // or past the end plays nothing.
        Uint32 skip = Uint32(startTime * float(rate_)) * Uint32(frameBytes_);
        if (skip >= base->alen) return 0;
        // A view into the cached samples; freeing it leaves them alone.
        offset = Mix_QuickLoad_RAW(base->abuf + skip, base->alen - skip);
        if (!offset) return 0;
        chunk = offset;
    }
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With no free channel the play fails, and the view has to be freed here because no voice owns
    // it yet.
    if (ch < 0) {
        if (offset) Mix_FreeChunk(offset);
        return 0;
    }
    // The volume belongs to the channel and outlasts a sound, so each start sets it.
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
    Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // A voice that ended on this channel since the sweep no longer owns it.
    for (auto it = voices_.begin(); it != voices_.end();) {
        // The chunk test in Find could not tell the two voices apart if both play the same cached
        // clip.
        if (it->second.channel == ch) {
            if (it->second.offset) Mix_FreeChunk(it->second.offset);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    voices_[id] = Voice{ch, chunk, offset};
    return id;
}

void SdlMixerBackend::Stop(int voice) {
    if (!Ready()) {
        std::erase_if(waiting_, [voice](const Waiting& w) { return w.id == voice; });
        return;
    }
    if (Voice* v = Find(voice)) Mix_HaltChannel(v->channel);
    Sweep();
}

void SdlMixerBackend::SetPaused(int voice, bool paused) {
    if (!Ready()) {
        Waiting* w = FindWaiting(voice);
        if (!w || w->paused == paused) return;
        const Clock::time_point now = Clock::now();
        // Banks the run that ends here; since then restarts on either change, so paused time is
        // not counted. Playing 2 s, pausing 3 s and playing 1 s more gives 2 banked plus a run of
        // 1.
        if (paused) w->played += std::chrono::duration<double>(now - w->since).count();
        w->since = now;
        w->paused = paused;
        return;
    }
    if (Voice* v = Find(voice)) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    if (!Ready()) {
        if (Waiting* w = FindWaiting(voice)) w->volume = volume;
        return;
    }
    if (Voice* v = Find(voice)) Mix_Volume(v->channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace engine
