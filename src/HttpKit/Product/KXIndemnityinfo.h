#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGuijiupeiOrderLogItem.h"

// The detail of one price-guarantee ("贵就赔") claim as the server returns it.
class KXIndemnityinfo : public fnd::Object {
    FND_CREATE(KXIndemnityinfo)
public:
    std::optional<std::string> indId;
    std::optional<std::string> compareURL;  // "compareUrl": the other shop's link the member gave
    std::optional<std::string> desc;        // "description": the member's explanation
    std::vector<std::string> imgs;          // "imageUrlList": the uploaded pictures, in server order
    std::vector<std::shared_ptr<KXMallGuijiupeiOrderLogItem>> progressList;  // "orderLogPOList"

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXIndemnityinfo> fromDictionary(const fnd::Value& dict);
};
