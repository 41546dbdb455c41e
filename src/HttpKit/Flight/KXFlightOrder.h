#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace httpkit {
class ModelReader;
}

// One ticketed segment of a flight order.
class KXFlightOrderItem : public fnd::Object {
    FND_CREATE(KXFlightOrderItem)
public:
    std::optional<std::string> ticketNo, flightNo, takeOffTime, arrivalTime, airlineCode, airlineName;
    std::optional<std::string> orgCityName, dstCityName, orgAirportCode, dstAirportCode, orgAirportName, dstAirportName;
    std::optional<std::string> orgAirportTerminal, dstAirportTerminal, cabinCode, cabinType;
    int64_t cabinLevel = 0;
    std::optional<std::string> cabinName, cabinDesc, passengerType;
    Money parPrice, fuelTax, airportTax;
    int64_t source = 0, isBuyInsurance = 0, isAllowPnr = 0;
    Money price, points;
    int64_t quantity = 0;
    std::optional<std::string> flightDateText;  // as sent, "yyyy-MM-dd HH:mm:ss"

    // The day of the segment ("yyyy-MM-dd"), or nothing when the stored text is not a full time.
    std::optional<std::string> flightDate() const;
    bool read(httpkit::ModelReader& r);
};

// One passenger of a flight order.
class KXFlightGuest : public fnd::Object {
    FND_CREATE(KXFlightGuest)
public:
    std::optional<std::string> gender, guestId, certificateCode, countryId;
    std::optional<std::string> certificateName, certificateNumber, birthday, tel, name;
    bool read(httpkit::ModelReader& r);
};

// The postal delivery of the reimbursement voucher.
class KXFlightJourneyInfo : public fnd::Object {
    FND_CREATE(KXFlightJourneyInfo)
public:
    std::optional<std::string> journeyId, itemNo, orderId, passengers, contact, tel, zipCode, province, city, address;
    Money payTotal, orderCash, walletAmount;
    bool walletStatus = false;
    std::optional<std::string> shipment, expressNo;
    int64_t status = 0, points = 0;
    std::optional<std::string> updateTime, creationTime;
    // The server's text, else the text of the code at the first read (kept from then on).
    std::optional<std::string> statusDesc();
    bool read(httpkit::ModelReader& r);

private:
    std::optional<std::string> statusDesc_;
};

// A change of flight.
class KXFlightAlertedInfo : public fnd::Object {
    FND_CREATE(KXFlightAlertedInfo)
public:
    std::optional<std::string> alterId, orderId, passengers, flightNo, cabinType, cabinCode, flightDate;
    Money orderCash, walletAmount, payTotal, sourceFee;
    bool walletStatus = false;
    int64_t points = 0;
    std::optional<std::string> sourceOrderNo, extraData, finishTime, creationTime;
    int32_t status = 0;
    std::optional<std::string> statusDesc();
    bool read(httpkit::ModelReader& r);

private:
    std::optional<std::string> statusDesc_;
};

// A ticket return and its refund.
class KXFlightRefundInfo : public fnd::Object {
    FND_CREATE(KXFlightRefundInfo)
public:
    std::optional<std::string> returnId, orderId, passengers;
    Money payTotal, sourceFee;
    int64_t payType = 0, status = 0, passengerCount = 0;
    std::optional<std::string> payNo, remark, sourceOrderNo, extraData, finishTime, creationTime, ticketNo;
    bool read(httpkit::ModelReader& r);
};

// A cabin upgrade.
class KXRiseCabinInfo : public fnd::Object {
    FND_CREATE(KXRiseCabinInfo)
public:
    std::optional<std::string> riseId, orderId, passengers, cabinType, cabinCode;
    Money orderCash, walletAmount, payTotal, sourceFee;
    bool walletStatus = false;
    int64_t points = 0;
    std::optional<std::string> sourceOrderNo, extraData, creationTime;
    int32_t status = 0;
    std::optional<std::string> toCabinType, toCabinCode;
    std::optional<std::string> statusDesc();
    bool read(httpkit::ModelReader& r);

private:
    std::optional<std::string> statusDesc_;
};

// A flight order as the server returns it. Status codes are single values: 1 awaiting payment,
// 2 paid and awaiting the ticket, 512 cancelled (what an unpaid order becomes when it times out),
// below 0 deleted; the texts are in statusDesc().
class KXFlightOrder : public fnd::Object {
public:
    FND_CREATE(KXFlightOrder)
    std::optional<std::string> user_id;
    double createTimestamp = 0;
    std::optional<std::string> userName;
    int64_t orderType = 0;  // 0 the member's own, 1 an employee's order seen by the enterprise account
    int32_t source = 0;     // 1 ticketed by the airline-ticket partner
    bool isNeenJourney = false;
    std::optional<std::string> orderId, orderCode;
    int64_t status = 0;
    bool hasStatus = false;  // the reply named a status at all
    std::optional<std::string> orderShowStatus, buyerId, buyerNick, buyerMobile, stopTime;
    Money orderTbAmount, orderTotalAmount, orderPayAmount, orderCash, walletAmount;
    bool walletStatus = false;
    std::optional<std::string> creationTime;
    Money points;
    std::vector<std::shared_ptr<KXFlightOrderItem>> orderItems;
    std::vector<std::shared_ptr<KXFlightGuest>> guests;
    std::shared_ptr<KXFlightRefundInfo> refundInfo;
    std::shared_ptr<KXFlightAlertedInfo> alteredInfo;
    std::shared_ptr<KXRiseCabinInfo> cabinInfo;
    std::shared_ptr<KXFlightJourneyInfo> journeyInfo;
    std::optional<std::string> returnAmount, returnStatusName;
    // One-time keys of the partner's payment page, by the trade code each may pay (the detail only).
    std::map<std::string, std::string> payKeys;

    bool hasJourney() const { return journeyInfo != nullptr; }
    bool hasAlteredInfo() const { return alteredInfo != nullptr; }
    bool hasRiseCabinInfo() const { return cabinInfo != nullptr; }
    // The text of the status (a known code's text replaces the server's), stored as it is read.
    std::optional<std::string> statusDesc();
    // "yyyy-MM-dd HH:mm:ss" of createTimestamp in the device's zone unless the server sent one.
    std::optional<std::string> createTime();

    // What the detail's pay bar asks for; zero when nothing is due.
    Money amountDue() const;
    // What the enterprise account's employee list shows as the order's amount.
    Money employeeListAmount() const;
    bool canCancel(bool enterpriseAccount) const;
    bool canDelete(bool enterpriseAccount) const;
    bool canPay() const { return status == 1 && orderType == 0; }
    // The ticket, or the upgrade or change it is in, still waits for its money.
    bool awaitsPayment() const;
    // A status an order reaches only once its ticket was paid for (issuing failed is not one).
    bool paidStatus() const;
    // The upgrade ("<code>_R_<id>") or change ("<code>_A_<id>") of the trade number was cancelled
    // unpaid: the order went back to its ticket, and the fee's payment never went through.
    bool feeCancelled(const std::string& tradeNo) const;
    bool canPayChange() const { return status == 32 && alteredInfo && alteredInfo->status == 1 && orderType == 0; }
    bool canPayUpgrade() const { return status == 1024 && cabinInfo && cabinInfo->status == 1 && orderType == 0; }

    static std::shared_ptr<KXFlightOrder> initWithDictionary(const fnd::Value& dict);

private:
    std::optional<std::string> statusDesc_, createTime_;
};
