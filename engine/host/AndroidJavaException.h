// What a failed host call throws, as the Android runtime reports it: a
// missing class (java.lang.ClassNotFoundException), a missing method or
// signature (java.lang.NoSuchMethodError), a missing field
// (java.lang.NoSuchFieldError), a call on null (java.lang.NullPointerException)
// or an exception raised by the host method itself (SecurityException, ...).
// Callers that must survive a host without a feature catch it.
#pragma once
#include <stdexcept>
#include <string>

namespace engine::host {

class AndroidJavaException : public std::runtime_error {
public:
    // `javaClass` is the Java exception class ("java.lang.SecurityException").
    AndroidJavaException(std::string javaClass, const std::string& detail);

    const std::string& javaClass() const { return javaClass_; }
    // "AndroidJavaException: java.lang.X: detail", the form log lines append.
    std::string ToString() const;

private:
    std::string javaClass_;
};

}  // namespace engine::host
