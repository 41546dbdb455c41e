#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCICarInfoFillType.h"

// The insured vehicle, built from the filled vehicle inputs and carried on to the order.
class KXCICarInfo : public KXCIRecord {
public:
    static std::shared_ptr<KXCICarInfo> create() { return std::make_shared<KXCICarInfo>(); }
    std::optional<std::string> vehicleModelName, vehicleId, engineNo, seats, firstRegisterDate, specialCarFlag,
        specialCarDate, owner, ownerId, vehicleFrameNo, cityId, licenseNo, noLicenseFlag, vehicleInvoiceNo,
        vehicleInvoiceDate;

    // The values of the inputs by their names, a later input of a name winning; other names ignored.
    static std::shared_ptr<KXCICarInfo> carInfoWithInputFillTypes(const KXCIFillTypeList& inputs);
    // Every field that is set, under its own name.
    fnd::Value toDictionary() const override;
    // The record of a server dictionary (texts only), or nothing when it is no dictionary.
    static std::shared_ptr<KXCICarInfo> fromDictionary(const fnd::Value& dict);

private:
    struct Field {
        const char* key;
        std::optional<std::string> KXCICarInfo::*member;
    };
    static const std::vector<Field>& fields();
};
