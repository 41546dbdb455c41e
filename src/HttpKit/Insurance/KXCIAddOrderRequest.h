#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCICarInfo.h"
#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "HttpKit/Insurance/KXCIDeliverInfo.h"
#include "HttpKit/Insurance/KXCIOrderDetail.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"
#include "HttpKit/Insurance/KXCIPersonInfo.h"
#include "core/Money.h"

// The created order: the first element of "data"."orderList", or nothing.
class KXCIAddOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCIAddOrderResponse)
    std::shared_ptr<KXCIOrderDetail> order;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Creates a car-insurance order from the quotation, the people and the delivery address.
class KXCIAddOrderRequest : public KXCIBaseReq {
public:
    FND_CREATE(KXCIAddOrderRequest)
    KXCIAddOrderRequest();

    Money totalAmount, points;
    std::string sessionid;
    std::shared_ptr<KXCIOwnerInfo> ownerInfo;
    std::shared_ptr<KXCICarInfo> carInfo;
    std::shared_ptr<KXCIPersonInfo> insuredInfo, applicantInfo;
    std::shared_ptr<KXCIDeliverInfo> deliverInfo;
    KXCIFillTypeList insureInfoList, forceList, dateList;

    // The order object sent as "data"; it sets the car's city, plate and no-plate flag from the owner.
    fnd::Value orderObject();
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
