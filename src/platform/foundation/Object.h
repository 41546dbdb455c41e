#pragma once
#include <memory>

namespace fnd {

// Base of objects that hand out weak references to themselves (delegates,
// targets, blocks that capture their owner weakly). Made only by create().
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    template <class T = Object>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T = Object>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    template <class T, class... A>
    static std::shared_ptr<T> make(A&&... a) {
        return std::make_shared<T>(std::forward<A>(a)...);
    }

protected:
    Object() = default;
};

// Gives a class a create(...) factory that forwards to its constructors.
#define FND_CREATE(T)                                      \
public:                                                    \
    template <class... A>                                  \
    static std::shared_ptr<T> create(A&&... a) {           \
        return std::make_shared<T>(std::forward<A>(a)...); \
    }

}  // namespace fnd
