// One countdown of the overseas economy (an order's step, the phone
// prize): its end on the wall clock, the text shown, and a tick once a
// second run by its owner's frame (the owner calls Step each frame; the
// countdown stops with its owner). Every tick raises
// Abroad2Manager::countEvent with the countdown; ending shows "00:00:00".
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/rewards/overseas/Abroad2Enums.h"

class CountData {
public:
    engine::Ref<engine::Component> owner;
    std::optional<int64_t> overTime;  // end, wall-clock milliseconds; none: never started
    std::string countStr;
    bool isCountOver = false;
    CountType countType = CountType::CashTime;
    double remainSeconds = 0;
    int extraParams = 0;

    CountData() { countStr.reserve(24); }

    // Ends at once when `end` is now; otherwise starts ticking (a running
    // countdown keeps its one timer and picks up the new end at its next
    // tick).
    void Init(engine::Component* owner, int64_t end, CountType type, int extra);
    void OverTime();
    void Step();
    bool running() const { return running_; }

private:
    void Tick();
    bool running_ = false;
    float nextTickAt_ = 0;  // unscaled seconds since start-up
};
