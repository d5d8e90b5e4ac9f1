// The host classes of the desktop stand-in, answering from DesktopHost's
// profile at call time.
#pragma once
#include <string>

namespace engine::host::desktop::detail {

void InstallAndroidClasses();

// Dp2Px and Px2Dp as the host rounds them (to nearest, clamped to int).
int DpToPx(int dp, float density);
int PxToDp(int px, float density);

// True for an http or https address without blanks or control characters.
bool IsWebAddress(const std::string& url);

}  // namespace engine::host::desktop::detail
