#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"

namespace engine {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
#ifdef MORVELITH_GENERATED_DIR
    Resources::AddSearchRoot(MORVELITH_GENERATED_DIR);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are off");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: the audio device does not open (") + Mix_GetError() + "); sounds are off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels)) {
        b->frameBytes_ = channels * int(SDL_AUDIO_BITSIZE(format) / 8);
        b->rate_ = freq;
    }
    Mix_AllocateChannels(32);
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        if (v.offset) Mix_FreeChunk(v.offset);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::Chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) Log::Warning("Audio: cannot load " + file + ": " + Mix_GetError());
    chunks_[file] = c;
    return c;
}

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

SdlMixerBackend::Voice* SdlMixerBackend::Find(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    if (!Mix_Playing(it->second.channel) || Mix_GetChunk(it->second.channel) != it->second.chunk) return nullptr;
    return &it->second;
}

int SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop, float startTime) {
    Sweep();
    if (clip.file.empty()) return 0;
    Mix_Chunk* base = Chunk(clip.file);
    if (!base) return 0;
    Mix_Chunk* chunk = base;
    Mix_Chunk* offset = nullptr;
    if (startTime > 0) {
        Uint32 skip = Uint32(startTime * float(rate_)) * Uint32(frameBytes_);
        if (skip >= base->alen) return 0;
        // A view into the cached samples; freeing it leaves them alone.
        offset = Mix_QuickLoad_RAW(base->abuf + skip, base->alen - skip);
        if (!offset) return 0;
        chunk = offset;
    }
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        if (offset) Mix_FreeChunk(offset);
        return 0;
    }
    Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // A voice that ended on this channel since the sweep no longer owns it.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.channel == ch) {
            if (it->second.offset) Mix_FreeChunk(it->second.offset);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    int id = next_++;
    voices_[id] = Voice{ch, chunk, offset};
    return id;
}

void SdlMixerBackend::Stop(int voice) {
    if (Voice* v = Find(voice)) Mix_HaltChannel(v->channel);
    Sweep();
}

void SdlMixerBackend::SetPaused(int voice, bool paused) {
    if (Voice* v = Find(voice)) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) Mix_Volume(v->channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace engine
