// Base of every scene object (game objects, transforms, components). Each
// object owns a small shared handle; weak references hold the handle, and
// destruction clears it, so a reference to a destroyed object reads as null.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
struct Handle {
    Object* object;
};
}  // namespace detail

class Object {
public:
    Object() : handle_(std::make_shared<detail::Handle>(detail::Handle{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { handle_->object = nullptr; }

    const std::shared_ptr<detail::Handle>& handle() const { return handle_; }
    // How logs name this object ("Board (StarsShow)").
    virtual std::string DescribeForLog() const { return "object"; }
    // Cleared when the object is destroyed (before its memory goes).
    void ReleaseHandle() { handle_->object = nullptr; }

private:
    std::shared_ptr<detail::Handle> handle_;
};

}  // namespace engine
