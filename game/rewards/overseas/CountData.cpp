/*
 * Runs a countdown against the wall clock and broadcasts it on countEvent. Init sets the end and
 * starts the ticking, the owner's calls to Step let Tick through about once a second, and Tick
 * hands over to OverTime once the end has passed.
 */
#include "game/rewards/overseas/CountData.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/rewards/overseas/Abroad2Manager.h"

void CountData::Init(engine::Component* owner_, int64_t end, CountType type, int extra) {
    owner = owner_;
    overTime = std::clamp<int64_t>(end, 0, Abroad2Manager::kMaxInstant);
    countType = type;
    extraParams = extra;
    if (*overTime == engine::WallClock::NowMilliseconds()) {
        OverTime();
        return;
    }
    isCountOver = false;
    if (running_) return;  // the running timer takes the new end at its next tick
    running_ = true;
    Tick();
}

void CountData::OverTime() {
    // Cleared before the broadcast, so a listener that calls Init again starts a fresh timer.
    running_ = false;
    isCountOver = true;
    remainSeconds = 0;
    countStr.assign("00:00:00");
    Abroad2Manager::countEvent.BroadCastEvent(this);
}

void CountData::Step() {
    if (!running_) return;
    if (!owner) {
        running_ = false;
        return;
    }
    if (engine::Time::realtimeSinceStartup >= nextTickAt_) Tick();
}

void CountData::Tick() {
    nextTickAt_ = engine::Time::realtimeSinceStartup + 1;
    // An end 2500 ms away shows about 2.5, 1.5 and 0.5 s left; the next tick finds it past and
    // ends.
    const int64_t left = *overTime - engine::WallClock::NowMilliseconds();
    if (left < 0) {
        OverTime();
        return;
    }
    Abroad2Manager::FormatCountDay(left, countStr);
    remainSeconds = double(left) / 1000.0;
    Abroad2Manager::countEvent.BroadCastEvent(this);
}
