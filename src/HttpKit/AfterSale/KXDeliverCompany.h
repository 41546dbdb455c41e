#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// An express company a return parcel can go with.
class KXDeliverCompany : public fnd::Object {
public:
    FND_CREATE(KXDeliverCompany)
    std::optional<std::string> deliveryName, deliveryCode, url;
    static std::shared_ptr<KXDeliverCompany> fromJson(const fnd::Value& dict);
};
