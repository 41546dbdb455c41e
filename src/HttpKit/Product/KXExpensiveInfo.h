#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The addresses of the explanation pictures of the mall's service promises.
class KXExpensiveInfo : public fnd::Object {
    FND_CREATE(KXExpensiveInfo)
public:
    std::optional<std::string> guijiupei;  // "贵就赔"
    std::optional<std::string> fake;       // "假1赔13"
    std::optional<std::string> lightning;  // "闪电退"
    std::optional<std::string> guarantee;  // "正品保障"

    // The reply's picture: the first of guijiupei, fake, lightning that is present (an empty text
    // counts), else guarantee; "" when none is.
    std::string img_key1() const;

    // Every field optional; a value of another kind leaves its field empty.
    static std::shared_ptr<KXExpensiveInfo> fromDictionary(const fnd::Value& dict);
    // The class-level current explanation record (the latest reply's).
    void setShared();
    static std::shared_ptr<KXExpensiveInfo> sharedInfo();
};
