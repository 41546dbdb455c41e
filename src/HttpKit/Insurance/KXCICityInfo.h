#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// One region of the insured-city picker: a province, a city or a district.
class KXCICityInfo : public KXCIRecord {
public:
    static std::shared_ptr<KXCICityInfo> create() { return std::make_shared<KXCICityInfo>(); }
    std::optional<std::string> cId;  // JSON key "id"
    std::optional<std::string> regionName, regionEnName, parentId, children;

    fnd::Value toDictionary() const override;
    static std::shared_ptr<KXCICityInfo> fromDictionary(const fnd::Value& dict);
};
