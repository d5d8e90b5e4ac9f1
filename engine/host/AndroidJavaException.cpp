/*
 * Builds the one message that what() and ToString share from the class name and the detail.
 */
#include "engine/host/AndroidJavaException.h"

namespace engine::host {

// The base is initialised first, so the message has copied the name before the move; an empty
// detail adds no colon.
AndroidJavaException::AndroidJavaException(std::string javaClass, const std::string& detail)
    : std::runtime_error(detail.empty() ? javaClass : javaClass + ": " + detail), javaClass_(std::move(javaClass)) {}

std::string AndroidJavaException::ToString() const { return std::string("AndroidJavaException: ") + what(); }

}  // namespace engine::host
