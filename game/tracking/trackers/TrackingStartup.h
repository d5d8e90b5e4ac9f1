// What the engine's load-time hook runs once, before the first scene: the
// tracking manager with the app configuration and its links into this
// layer, the report-server tracker, the attribution tracker, the
// ThinkingData tracker (with a thinkingdataKey) and the error reporter.
// None depends on the order of the others.
#pragma once

namespace VeskGames::Tracking {

class TrackingStartup {
public:
    static void OnLoad();
};

}  // namespace VeskGames::Tracking
