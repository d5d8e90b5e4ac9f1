// Keeps every instance a plain singleton ever built. A dropped instance
// (Depose/Release) may still be in use by whoever read it earlier, so it is
// kept rather than deleted; instances live to the end of the process.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

namespace frame::detail {

template <class T>
T* Retain(T* made) {
    static std::mutex* lock = new std::mutex();
    static auto* kept = new std::vector<std::unique_ptr<T>>();
    std::lock_guard guard(*lock);
    kept->emplace_back(made);
    return made;
}

}  // namespace frame::detail
