#pragma once
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace httpkit {

namespace detail {
template <class T>
struct RecordOf {
    using type = T;
};
template <class T>
struct RecordOf<std::optional<T>> {
    using type = T;
};
}  // namespace detail

// The records of a reply's list, in order, each made by `read` from one element. An element the
// reader refuses (it gives back nothing) is left out and the others stay, so no screen ever holds
// an empty entry for it. Nothing for anything but a list. `read` gives a shared record (nullptr for
// a refusal) or an optional one (the list then holds the records themselves).
template <class Read>
auto recordsOf(const fnd::Value* list, Read&& read) {
    using Made = std::decay_t<std::invoke_result_t<Read&, const fnd::Value&>>;
    using Record = typename detail::RecordOf<Made>::type;
    std::vector<Record> out;
    if (!list || !list->is_array()) return out;
    for (const auto& element : *list) {
        Made made = read(element);
        if (!made) continue;
        if constexpr (std::is_same_v<Made, Record>)
            out.push_back(std::move(made));
        else
            out.push_back(std::move(*made));
    }
    return out;
}

}  // namespace httpkit
