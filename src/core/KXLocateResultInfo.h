#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One location result. A position alone leaves the texts empty.
class KXLocateResultInfo : public fnd::Object {
    FND_CREATE(KXLocateResultInfo)
public:
    std::string city;  // without a trailing "市"
    std::string address;
    std::string streetName;
    double lat = 0;
    double lon = 0;

    static std::shared_ptr<KXLocateResultInfo> withPosition(double lat, double lon);
    // Nothing unless all five keys are there.
    static std::shared_ptr<KXLocateResultInfo> fromDictionary(const fnd::Value& dict);
    fnd::Value toDictionary() const;
};
