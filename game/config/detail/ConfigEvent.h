// A list of callbacks that may be joined and left from any thread while it
// runs: Invoke calls a snapshot taken under the lock, so a handler added or
// removed meanwhile takes effect at the next call.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace VeskGames::Config::detail {

template <class... Args>
class ConfigEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id Remove takes; 0 (nothing added) for an empty handler.
    uint64_t Add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*handlers_);
        next->emplace_back(++lastId_, std::move(handler));
        handlers_ = std::move(next);
        return lastId_;
    }
    void Remove(uint64_t id) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*handlers_);
        std::erase_if(*next, [id](const auto& h) { return h.first == id; });
        handlers_ = std::move(next);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_ = std::make_shared<List>();
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return handlers_->empty();
    }
    // In the order they were added; an exception stops the call there.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (const auto& [id, handler] : *snapshot) handler(args...);
    }

private:
    using List = std::vector<std::pair<uint64_t, Handler>>;
    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_ = std::make_shared<List>();
    uint64_t lastId_ = 0;
};

}  // namespace VeskGames::Config::detail
