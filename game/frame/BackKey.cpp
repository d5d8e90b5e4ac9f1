#include "game/frame/BackKey.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {

struct Entry {
    int id, order;
    BackKey::Handler handler;
};

std::vector<Entry>& Handlers() {
    static auto* handlers = new std::vector<Entry>();
    return *handlers;
}

int nextId = 1;

void ReadKey() {
    if (engine::input::Input::GetKeyDown(engine::input::KeyCode::Escape)) BackKey::Press();
}

const bool kRead = engine::Engine::AddSystem(engine::SystemPhase::AfterUpdate, &ReadKey);

}  // namespace

int BackKey::Add(int order, Handler handler) {
    auto& list = Handlers();
    const int id = nextId++;
    // Kept sorted: highest order first, equal orders in the order added.
    auto at = std::find_if(list.begin(), list.end(), [order](const Entry& e) { return e.order < order; });
    list.insert(at, Entry{id, order, std::move(handler)});
    return id;
}

void BackKey::Remove(int id) {
    std::erase_if(Handlers(), [id](const Entry& e) { return e.id == id; });
}

bool BackKey::Press() {
    // A copy: a handler may close a window whose manager removes itself.
    const std::vector<Entry> list = Handlers();
    for (const Entry& e : list)
        if (e.handler && e.handler()) return true;
    return false;
}
