#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// Base of every gateway reply: the status that decides success, the code and
// the human-readable message, which may sit in one of several places.
class RWBaseResponse : public fnd::Object {
public:
    FND_CREATE(RWBaseResponse)
    RWBaseResponse() = default;

    int64_t status = 0;
    std::optional<std::string> rspDesc;
    std::optional<std::string> suggestMsg;
    int64_t code = 0;
    fnd::Value jsonDic;

    // Subclasses call the base first, then read their own fields (usually "data").
    virtual void initWithJsonDictionary(const fnd::Value& dict);
    void setRspDesc(std::optional<std::string> s) { rspDesc = std::move(s); }

    // Builds a reply of type T from a dictionary.
    template <class T = RWBaseResponse>
    static std::shared_ptr<T> withJsonDictionary(const fnd::Value& dict) {
        auto r = std::make_shared<T>();
        r->initWithJsonDictionary(dict);
        return r;
    }
};

// Hand-written models built from one reply dictionary.
class RWResponseResolve {
public:
    virtual ~RWResponseResolve() = default;
    virtual void initWithDataInfo(const fnd::Value& info) = 0;
};
