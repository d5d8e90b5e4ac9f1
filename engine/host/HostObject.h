// The host side of a Java object: an instance of a host class. Host classes
// that keep state per instance derive from it; the rest use it as is.
#pragma once
#include <memory>
#include <string>

namespace engine::host {

class HostObject : public std::enable_shared_from_this<HostObject> {
public:
    explicit HostObject(std::string className) : className_(std::move(className)) {}
    virtual ~HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    const std::string& className() const { return className_; }

private:
    std::string className_;
};

}  // namespace engine::host
