// The in-memory side of PlayerPrefs: every key the store knows, with its
// typed value, plus what changed since the last commit. Deletions stay as
// tombstones until committed so the commit knows which rows to drop.
#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::detail {

// Stored in the file's type column: keep the numbers stable.
enum class PrefType : int { Int = 0, Float = 1, String = 2 };

struct PrefEntry {
    PrefType type = PrefType::Int;
    bool present = false;  // false: deleted, deletion not yet committed
    bool dirty = false;    // listed in PrefsCache::Dirty()
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;  // keeps its capacity across rewrites
};

struct PrefKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

class PrefsCache {
public:
    using Map = std::unordered_map<std::string, PrefEntry, PrefKeyHash, std::equal_to<>>;
    using Node = Map::value_type;

    // The live entry for key, or null when absent or deleted.
    const PrefEntry* Find(std::string_view key) const {
        auto it = map_.find(key);
        return it == map_.end() || !it->second.present ? nullptr : &it->second;
    }

    void SetInt(std::string_view key, int32_t value) {
        Node& n = Slot(key);
        PrefEntry& e = n.second;
        if (e.present && e.type == PrefType::Int && e.intValue == value) return;
        e.present = true;
        e.type = PrefType::Int;
        e.intValue = value;
        Touch(n);
    }

    void SetFloat(std::string_view key, float value) {
        Node& n = Slot(key);
        PrefEntry& e = n.second;
        // Bitwise, so -0.0 vs 0.0 and NaN count as changes like any other value.
        if (e.present && e.type == PrefType::Float &&
            std::bit_cast<uint32_t>(e.floatValue) == std::bit_cast<uint32_t>(value))
            return;
        e.present = true;
        e.type = PrefType::Float;
        e.floatValue = value;
        Touch(n);
    }

    void SetString(std::string_view key, std::string_view value) {
        Node& n = Slot(key);
        PrefEntry& e = n.second;
        if (e.present && e.type == PrefType::String && e.stringValue == value) return;
        e.present = true;
        e.type = PrefType::String;
        e.stringValue.assign(value);
        Touch(n);
    }

    // While no file is open an unknown key may still be in the file opened
    // later, so the deletion is remembered (rememberUnknown).
    void Delete(std::string_view key, bool rememberUnknown) {
        auto it = map_.find(key);
        if (it == map_.end()) {
            if (!rememberUnknown) return;
            it = map_.emplace(std::string(key), PrefEntry{}).first;
        } else if (!it->second.present) {
            return;
        }
        it->second.present = false;
        Touch(*it);
    }

    // DeleteAll: forget everything and wipe the file's rows at the next commit.
    void DeleteAll() {
        map_.clear();
        dirty_.clear();
        wipePending_ = true;
    }

    // A row read from the file. Keys written or deleted in memory before the
    // file was opened are newer and win; after a pending wipe no row survives.
    void Load(std::string key, const PrefEntry& stored) {
        if (wipePending_) return;
        auto [it, inserted] = map_.try_emplace(std::move(key), stored);
        if (inserted) {
            it->second.present = true;
            it->second.dirty = false;
        }
    }

    bool WipePending() const { return wipePending_; }
    bool HasChanges() const { return wipePending_ || !dirty_.empty(); }
    // Entries changed since the last commit (live ones and tombstones).
    const std::vector<Node*>& Dirty() const { return dirty_; }

    // The file now holds everything: clear the change list, drop tombstones.
    void MarkCommitted() {
        for (Node* n : dirty_) {
            n->second.dirty = false;
            if (!n->second.present) map_.erase(map_.find(n->first));
        }
        dirty_.clear();
        wipePending_ = false;
    }

    void Reset() {
        map_.clear();
        dirty_.clear();
        wipePending_ = false;
    }

private:
    Node& Slot(std::string_view key) {
        auto it = map_.find(key);
        if (it == map_.end()) it = map_.emplace(std::string(key), PrefEntry{}).first;
        return *it;
    }

    void Touch(Node& n) {
        if (n.second.dirty) return;
        n.second.dirty = true;
        dirty_.push_back(&n);  // node addresses survive rehashing
    }

    Map map_;
    std::vector<Node*> dirty_;
    bool wipePending_ = false;
};

}  // namespace engine::detail
