#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelOrderBase.h"

// One booked hotel room of an order.
struct KXHotelOrderItemPO {
    std::optional<std::string> cityId, cityName, roomName, telephone, address, lon, lat, gLon, gLat, gdLon, gdLat;
    std::optional<std::string> ratePlanCategory;  // 501 and 502 mark prepaid rate plans
    std::optional<std::string> guaranteeType, businessType, productId, productCode, productName, productSKUId;
    std::optional<std::string> points, quantity, pictureSmallUrl, hotelLogo;
    static std::optional<KXHotelOrderItemPO> fromDictionary(const fnd::Value& dict);
};

// One guest of an order.
struct KXHotelGuestPO {
    std::optional<std::string> name, certificateCode, gender;
    static std::optional<KXHotelGuestPO> fromDictionary(const fnd::Value& dict);
};

// The invoice delivery entry of an order.
struct KXDeliveryAddressPO {
    std::optional<std::string> type, realName, mobile, postCode, address, remark;
    static std::optional<KXDeliveryAddressPO> fromDictionary(const fnd::Value& dict);
};

// A hotel order with its stay, guests, room and contact. Status codes: 32 awaiting payment, 64 paid,
// 8 cancelled (what an unpaid order becomes when it times out).
class KXHotelOrderDetail : public KXHotelOrderBase {
public:
    FND_CREATE(KXHotelOrderDetail)
    KXHotelOrderDetail() = default;

    std::optional<std::string> startTimeSpan, endTimeSpan, latestArrivalTime, contactName, contactMobile;
    std::vector<KXHotelGuestPO> guestPOList;
    std::vector<KXHotelOrderItemPO> orderItemPOList;
    std::vector<KXDeliveryAddressPO> deliveryAddressPOList;
    std::optional<std::string> businessType;  // not read from the reply
    std::optional<std::string> orderPayAmount, orderTbAmount, invoiceTitle, creationTime, remark, payType;
    std::optional<std::string> deliveryFee, checkInTimeDesc, checkInDay;

    // Prepaid by the first room's rate plan category (501, 502), else by the head's rule.
    bool isPrePay() const override;
    // "到店付款" for "C", "预付款" for "P", else the code as it came.
    std::string payTypeDesc() const;
    std::optional<std::string> hotelName() const;
    std::optional<std::string> personName() const;
    std::string startTimeSpanDate() const;
    std::string endTimeSpanDate() const;

    // The order of one reply dictionary; an empty record when it is no dictionary.
    static std::shared_ptr<KXHotelOrderDetail> initWithDictionary(const fnd::Value& dict);
};

// The date part of a "yyyy-MM-dd HH:mm:ss" span: the text before the first blank; the whole text
// when it has no blank.
std::string hotelSpanDatePart(const std::string& span);
