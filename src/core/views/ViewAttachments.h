#pragma once
#include <memory>
#include <string>

namespace fnd {
class Object;
}

// Objects a view or other platform object carries for an extension (blocks,
// adapters, state views): held strongly for the owner's life and dropped
// after it is gone.
std::shared_ptr<void> attachedObject(const fnd::Object& owner, const std::string& key);
void setAttachedObject(fnd::Object& owner, const std::string& key, std::shared_ptr<void> object);

template <class T>
std::shared_ptr<T> attached(const fnd::Object& owner, const std::string& key) {
    return std::static_pointer_cast<T>(attachedObject(owner, key));
}

// Made with make() on first use.
template <class T, class Make>
std::shared_ptr<T> attachedOrMake(fnd::Object& owner, const std::string& key, Make make) {
    if (auto a = attached<T>(owner, key)) return a;
    std::shared_ptr<T> made = make();
    setAttachedObject(owner, key, made);
    return made;
}
