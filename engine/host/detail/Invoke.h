// The one path every game-to-host call takes: look the class and member up
// by name and signature, run it, journal it, and turn what went wrong into
// the AndroidJavaException the Android runtime would raise.
#pragma once
#include <string>

#include "engine/host/HostClass.h"
#include "engine/host/JavaValue.h"

namespace engine::host::detail {

// Throws ClassNotFoundException (journaled) when the host lacks the class.
std::shared_ptr<const HostClass> RequireClass(const std::string& className);

// `self` is null for static members and constructors.
JavaValue Invoke(const std::string& className, HostClass::Kind kind, HostObject* self, const std::string& member,
                 const JavaArgs& args, JavaType result);

// Throws the NullPointerException of a call on a null object (journaled).
[[noreturn]] void ThrowNullObject(const std::string& member);

}  // namespace engine::host::detail
