#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One tab of a channel's category bar.
class KXChannelCategory : public fnd::Object {
    FND_CREATE(KXChannelCategory)
public:
    std::string categoryCode;  // sent to the goods request
    std::string categoryName;  // the tab's title
    std::string sortNumber;    // kept; the page keeps reply order

    // All three keys are required: nothing when one is missing or not a text.
    static std::shared_ptr<KXChannelCategory> fromDictionary(const fnd::Value& dict);
};
