/*
 * Finds sounds by resource name, reads length and format from WAV headers, and shares the
 * resulting clips through a cache keyed by name. Load checks the cache, then locates the file,
 * then fills a new clip. Other formats, and WAV files whose header can't be read, still give a
 * clip, but its length stays 0, which AudioSource treats as unknown. FieldIO leads template values
 * into the same Load.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {
struct ClipCache {
    std::map<std::string, AudioClipPtr> byName;
    // Names already warned about; Load still searches for them again on later calls.
    std::set<std::string> missing;
};
ClipCache& Cache() {
    // Never freed, so no static destructor can take it away from a late caller.
    static ClipCache* c = new ClipCache();
    return *c;
}

uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Length and format from the RIFF chunks; false when it is no PCM WAV.
bool ReadWavInfo(const std::string& file, AudioClip& c) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12) || std::memcmp(h, "RIFF", 4) || std::memcmp(h + 8, "WAVE", 4)) return false;
    int bits = 0;
    unsigned char ch[8];
    while (in.read(reinterpret_cast<char*>(ch), 8)) {
        uint32_t size = Le32(ch + 4);
        if (!std::memcmp(ch, "fmt ", 4)) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
            c.channels = Le16(f + 2);
            c.frequency = int(Le32(f + 4));
            bits = Le16(f + 14);
            // 16 bytes of the chunk are already read; the rest is skipped, plus the pad byte that
            // follows an odd-sized chunk. A size of 18 skips 2.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (!std::memcmp(ch, "data", 4)) {
            // Fails when data comes before any fmt chunk, as the fields are still 0.
            if (c.channels <= 0 || bits <= 0 || c.frequency <= 0) return false;
            // Counts samples per channel: 16-bit stereo takes 4 bytes per frame, so 176400 bytes
            // are 44100 samples, or one second at 44100 Hz.
            c.samples = int(size / uint32_t(c.channels * bits / 8));
            c.length = float(c.samples) / float(c.frequency);
            return true;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return false;
}
}  // namespace

AudioClipPtr AudioClip::Load(const std::string& name) {
#ifdef MORVELITH_GENERATED_DIR
    // The synthesised sounds live in the build tree.
    static const bool generatedRoot = (Resources::AddSearchRoot(MORVELITH_GENERATED_DIR), true);
    (void)generatedRoot;
#endif
    auto& c = Cache();
    if (auto it = c.byName.find(name); it != c.byName.end()) return it->second;
    std::string file = Resources::Locate(name, {".wav", ".ogg"});
    if (file.empty()) {
        if (c.missing.insert(name).second) Log::Warning("Audio: no sound \"" + name + "\"");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->file = file;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0 && !ReadWavInfo(file, *clip))
        Log::Warning("Audio: \"" + name + "\" is not a PCM WAV file (" + file + ")");
    c.byName[name] = clip;
    return clip;
}

AudioClipPtr AudioClip::Create(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    clip->frequency = 44100;
    clip->channels = 1;
    clip->samples = int(length * 44100);
    return clip;
}

// Clips still held elsewhere live on through their shared pointers.
void AudioClip::ClearCache() {
    Cache().byName.clear();
    Cache().missing.clear();
}

namespace {
const bool resetHook = Engine::AddResetHook(&AudioClip::ClearCache);
}  // namespace

}  // namespace engine

namespace engine::detail {
void FieldIO<AudioClipPtr>::Read(AudioClipPtr& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name) {
    if (j.is_null()) {
        field = nullptr;
        return;
    }
    if (!j.is_string()) {
        // A wrong type leaves the field as it was, while null clears it.
        ctx.Warn(name, "a sound is named by a resource path string");
        return;
    }
    field = AudioClip::Load(j.get<std::string>());
}
}  // namespace engine::detail
