// A sound by resource name ("Sounds/coin"): a .wav (or .ogg) file under the
// resource roots (the generated sound folder included). Only the facts the
// game can see are kept here (length, rate); the backend reads the samples.
#pragma once
#include <memory>
#include <string>

#include "engine/ComponentRegistry.h"

namespace engine {

class AudioClip {
public:
    std::string name;  // resource name
    std::string file;  // file-system path
    float length = 0;  // seconds (0 when unknown)
    int frequency = 0;
    int channels = 0;
    int samples = 0;

    // Cached by name. A missing file logs a warning once and gives null
    // (which plays nothing).
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    // A clip with no file (tests, silence of a given length).
    static std::shared_ptr<const AudioClip> Create(const std::string& name, float length);
    static void ClearCache();
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

namespace engine::detail {
// Template fields name clips by resource name: "clip": "Sounds/背景".
template <>
struct FieldIO<AudioClipPtr> {
    static void Read(AudioClipPtr& field, const nlohmann::json& j, BuildContext& ctx, const std::string& name);
};
}  // namespace engine::detail
