#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace sandbox {

// A value made the first time a route reads it, on whichever worker thread comes first: what only
// some routes need (their fixtures, indexes of them) is not read while the server starts. Copies
// share the one value. A `make` that throws leaves it unmade; the next read tries again.
template <class T>
class OnFirstUse {
public:
    template <class Make>
    explicit OnFirstUse(Make make) : shared_(std::make_shared<Shared>()) {
        shared_->make = std::move(make);
    }

    const T& operator*() const {
        Shared& s = *shared_;
        std::call_once(s.once, [&s] {
            s.value.emplace(s.make());
            s.make = nullptr;  // whatever it held is not needed again
        });
        return *s.value;
    }
    const T* operator->() const { return &**this; }

private:
    struct Shared {
        std::once_flag once;
        std::function<T()> make;
        std::optional<T> value;
    };
    std::shared_ptr<Shared> shared_;
};

template <class Make>
OnFirstUse(Make) -> OnFirstUse<std::invoke_result_t<Make>>;

}  // namespace sandbox
