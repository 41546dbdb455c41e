#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One evidence picture of a case line.
class KXMallAfterSaleProof : public fnd::Object {
public:
    FND_CREATE(KXMallAfterSaleProof)
    std::optional<std::string> returnProofId, returnFlowDetailId, imageUrl, createTime;

    // Every field text and optional; nothing when a value is of the wrong kind.
    static std::shared_ptr<KXMallAfterSaleProof> fromJson(const fnd::Value& dict);
};
