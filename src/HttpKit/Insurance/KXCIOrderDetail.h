#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCICarInfo.h"
#include "HttpKit/Insurance/KXCIDeliverInfo.h"
#include "HttpKit/Insurance/KXCIPersonInfo.h"

// The policy part of a car-insurance order ("biz" the commercial insurance, "force" the compulsory one).
class KXCIInsuranceOrderInfo {
public:
    std::optional<std::string> bizPolicyNo, bizBeginDate, bizEndDate, forceBeginDate, forceEndDate, standardPremium,
        totalPremium, productTypeName;
    static std::shared_ptr<KXCIInsuranceOrderInfo> fromDictionary(const fnd::Value& dict);
};

// One car-insurance order. The server may put any field inside "expandedResponse"; those win over
// the top level.
class KXCIOrderDetail {
public:
    static constexpr const char* kAwaitingPayment = "10";
    static constexpr const char* kPaid = "30";

    std::optional<std::string> orderId, orderCode, orderStatus, points, orderTotalAmount, sessionId;
    int64_t status = 0;
    bool isNeedCheckCode = false;
    std::shared_ptr<KXCIPersonInfo> ownerInfo, insuredInfo, applicantInfo;
    std::shared_ptr<KXCICarInfo> carInfo;
    std::shared_ptr<KXCIInsuranceOrderInfo> insuranceInfo;
    std::shared_ptr<KXCIDeliverInfo> deliverInfo;

    // Nothing when it is no dictionary.
    static std::shared_ptr<KXCIOrderDetail> fromDictionary(const fnd::Value& dict);
    // The dictionaries of an array, each read as above; other elements left out.
    static std::vector<std::shared_ptr<KXCIOrderDetail>> listFromArray(const fnd::Value* array);
};
