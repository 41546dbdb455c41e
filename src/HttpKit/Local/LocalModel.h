#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Money.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

// The module's model mapper: fills a record's fields from the equally named keys of a reply
// dictionary. A missing key or a null leaves a field empty; numbers arrive as their text and go
// into number fields as numbers; a value of a kind a field cannot take refuses the record.
namespace local {

class FieldReader {
public:
    explicit FieldReader(const fnd::Value& dict) : in_(dict) {}
    bool ok() const { return in_.ok() && ok_; }

    void text(std::string_view key, std::optional<std::string>& out) { in_.text(key, out); }
    void integer(std::string_view key, int64_t& out) { in_.integer(key, out); }
    void money(std::string_view key, std::optional<Money>& out) { in_.money(key, out); }
    void decimal(std::string_view key, double& out) {
        std::optional<std::string> t;
        in_.text(key, t);
        if (t) out = fnd::doubleValue(*t);
    }
    // A list kept as it came (dictionaries as they are).
    void rawList(std::string_view key, fnd::Value& out) {
        const fnd::Value* v = present(key);
        if (!v) return;
        if (v->is_array())
            out = *v;
        else
            ok_ = false;
    }
    template <class R>
    void records(std::string_view key, std::vector<std::shared_ptr<R>>& out) {
        in_.list(key, [&out](const fnd::Value& e) {
            auto r = R::fromDictionary(e);
            if (r) out.push_back(r);
            return r != nullptr;
        });
    }
    template <class R>
    void record(std::string_view key, std::shared_ptr<R>& out) {
        in_.object(key, [&out](const fnd::Value& e) {
            out = R::fromDictionary(e);
            return out != nullptr;
        });
    }

private:
    const fnd::Value* present(std::string_view key) const {
        const fnd::Value& d = in_.dictionary();
        if (!d.is_object()) return nullptr;
        auto it = d.find(std::string(key));
        return it != d.end() && !it->is_null() ? &*it : nullptr;
    }
    httpkit::ModelReader in_;
    bool ok_ = true;
};

// One record per element of the array that reads, in order; none for anything but an array.
template <class R>
std::vector<std::shared_ptr<R>> mapList(const fnd::Value* array) {
    return httpkit::recordsOf(array, &R::fromDictionary);
}

}  // namespace local
