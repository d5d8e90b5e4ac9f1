// One event of the ad mediation SDK stand-in: a list of handlers that the
// SDK raises on its event thread (see MaxSdk.h). Adding and removing are
// thread-safe; a handler removed while the event is being raised may still
// run that once. Handlers run outside the lock, so they may add, remove and
// call the SDK.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::sdk {

template <class... Args>
class MaxSdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // The id for Remove (never 0).
    int Add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastId_, std::make_shared<Handler>(std::move(handler)));
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return int(handlers_.size());
    }

    // SDK internals: calls every handler in the order they were added.
    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> now;
        {
            std::lock_guard lock(mutex_);
            for (const auto& h : handlers_) now.push_back(h.second);
        }
        for (const auto& h : now)
            if (*h) (*h)(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
    int lastId_ = 0;
};

}  // namespace engine::sdk
