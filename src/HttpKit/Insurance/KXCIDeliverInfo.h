#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// Where the paper policy goes and the insured person's ID-card address; the recipient form fills it
// and the order carries it whole. The first two keys are spelled with three letters s, as the insurer
// reads them.
class KXCIDeliverInfo : public KXCIRecord {
public:
    static std::shared_ptr<KXCIDeliverInfo> create() { return std::make_shared<KXCIDeliverInfo>(); }
    std::optional<std::string> deliveryDate, addressseeName, addressseeMobilephone, addresseeProvince, addresseeCity,
        addresseeTown, addresseeDetails, insuredAddresseeDetails;

    fnd::Value toDictionary() const override;
    // Nothing when it is no dictionary; texts only.
    static std::shared_ptr<KXCIDeliverInfo> fromDictionary(const fnd::Value& dict);
};
