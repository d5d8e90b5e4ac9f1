// The host's application class "cn.vesk.game.android.MyApplication": its
// static setStateListener(listener) takes the game's
// "cn.vesk.game.android.ApplicationStateListener", whose onForeground() the
// host calls when the app comes back from the background. On the desktop
// that is the window regaining focus after losing it, or being restored
// after it was minimised (once for both).
#pragma once

namespace engine::host::desktop::detail {

void InstallApplicationClass();
// Forgets the listener (the host stops).
void StopApplicationClass();

}  // namespace engine::host::desktop::detail
