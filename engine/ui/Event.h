// Multicast callback of the UI (button clicks, toggle and input changes).
// Listeners are called in the order they were added. A run works on the
// list as it was when the run began, so listeners may add or remove
// listeners (or destroy the widget) while the event runs.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = nextId_++;
        entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return int(entries_.size()); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Listener>> run;
        run.reserve(entries_.size());
        for (auto& e : entries_) run.push_back(e.fn);
        for (auto& fn : run)
            if (*fn) (*fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine::ui
