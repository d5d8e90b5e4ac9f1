// The Android ID read from the host's settings store; throws
// engine::host::AndroidJavaException when the host cannot answer.
#pragma once
#include <string>

namespace VeskGames::Utils::detail {

std::string ReadAndroidId();

}  // namespace VeskGames::Utils::detail
