/*
 * Turns the server's JSON for a flight order into an order object with its segments, passengers
 * and optional refund, change, upgrade and delivery records, then answers what can be paid,
 * cancelled or deleted. Parsing starts in initWithDictionary, which reads the order's own fields
 * and hands each nested dictionary to the matching record's read; the result decides whether the
 * record is attached. The payment and permission methods work from the status codes, orderType and
 * attached records, so they make sense only after parsing. The getters statusDesc and createTime
 * are not const because they store the text they return.
 */
#include "HttpKit/Flight/KXFlightOrder.h"

#include <map>

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"

namespace {

// Reads into an optional first, so a key that yields no amount leaves out at its current value.
void money(httpkit::ModelReader& r, const char* key, Money& out) {
    std::optional<Money> m;
    r.money(key, m);
    if (m) out = *m;
}

void int32(httpkit::ModelReader& r, const char* key, int32_t& out) {
    // v starts from the field's own value, so a read that sets nothing writes the same number
    // back. The detour is needed because the reader fills an int64_t while these fields are
    // int32_t.
    int64_t v = out;
    r.integer(key, v);
    out = static_cast<int32_t>(v);
}

template <class Record>
void nested(httpkit::ModelReader& r, const char* key, std::shared_ptr<Record>& out) {
    // The record is filled on the side and assigned only after its read succeeded, so a half-read
    // record is not attached. On failure out keeps what it had, null in a new order, and the
    // payment methods then treat the record as absent.
    r.object(key, [&out](const fnd::Value& dict) {
        auto rec = Record::create();
        httpkit::ModelReader inner(dict);
        if (!rec->read(inner)) return false;
        out = rec;
        return true;
    });
}

// The text of a delivery, change or upgrade code: kept from the first read on.
std::optional<std::string> keptStatusText(std::optional<std::string>& stored, int64_t status,
                                          const std::map<int64_t, const char*>& texts) {
    // A non-empty text wins over the code, whether the server sent it or an earlier call stored
    // it. A change with status 4 and nothing stored gives 改签成功; if status later becomes 8, the
    // answer is still 改签成功. An unknown code stores nothing, so a later call looks again.
    if (stored && !stored->empty()) return stored;
    auto it = texts.find(status);
    if (it != texts.end()) stored = it->second;
    return stored;
}

}  // namespace

std::optional<std::string> KXFlightOrderItem::flightDate() const {
    // The text is parsed into a date and formatted again rather than cut, so a text the formatter
    // cannot parse gives nothing instead of a wrong day.
    auto when = DVDateFormatrer::dateFromStringFormat(flightDateText, "yyyy-MM-dd HH:mm:ss");
    if (!when) return std::nullopt;
    return timeDescription(*when);
}

// Fills one segment from an element of orderItemPOList. The list callback in initWithDictionary
// drops the segment when the result is false.
bool KXFlightOrderItem::read(httpkit::ModelReader& r) {
    r.text("ticketNo", ticketNo);
    r.text("flightNo", flightNo);
    r.text("flightDate", flightDateText);
    r.text("takeOffTime", takeOffTime);
    r.text("arrivalTime", arrivalTime);
    r.text("airlineCode", airlineCode);
    r.text("airlineName", airlineName);
    r.text("orgCityName", orgCityName);
    r.text("dstCityName", dstCityName);
    r.text("orgAirportCode", orgAirportCode);
    r.text("dstAirportCode", dstAirportCode);
    r.text("orgAirportName", orgAirportName);
    r.text("dstAirportName", dstAirportName);
    r.text("orgAirportTerminal", orgAirportTerminal);
    r.text("dstAirportTerminal", dstAirportTerminal);
    r.text("cabinCode", cabinCode);
    r.text("cabinType", cabinType);
    r.integer("cabinLevel", cabinLevel);
    r.text("cabinName", cabinName);
    r.text("cabinDesc", cabinDesc);
    r.text("passengerType", passengerType);
    money(r, "parPrice", parPrice);
    money(r, "fuelTax", fuelTax);
    money(r, "airportTax", airportTax);
    r.integer("source", source);
    r.integer("isBuyInsurance", isBuyInsurance);
    r.integer("isAllowPnr", isAllowPnr);
    money(r, "price", price);
    money(r, "points", points);
    r.integer("quantity", quantity);
    return r.ok();
}

// Fills one passenger from an element of guestPOList; a false result keeps this passenger out of
// guests and leaves those already added in place.
bool KXFlightGuest::read(httpkit::ModelReader& r) {
    r.text("gender", gender);
    r.text("guestId", guestId);
    r.text("certificateCode", certificateCode);
    r.text("certificateName", certificateName);
    r.text("countryId", countryId);
    r.text("certificateNumber", certificateNumber);
    r.text("birthday", birthday);
    r.text("tel", tel);
    r.text("name", name);
    return r.ok();
}

std::optional<std::string> KXFlightJourneyInfo::statusDesc() {
    // These codes are the delivery's own: 2 is waiting for payment here, where changes and
    // upgrades use 1. employeeListAmount relies on that 2.
    static const std::map<int64_t, const char*> kTexts{{0, "待处理"},        {1, "处理中"}, {2, "待付款"},
                                                       {4, "已付款,处理中"}, {8, "已寄出"}, {16, "寄送取消"}};
    return keptStatusText(statusDesc_, status, kTexts);
}

bool KXFlightJourneyInfo::read(httpkit::ModelReader& r) {
    // The server's text lands in the field that statusDesc() caches into, so a non-empty one is
    // returned before the code is looked at.
    r.text("statusDesc", statusDesc_);
    r.text("id", journeyId);
    r.text("itemNo", itemNo);
    r.text("orderId", orderId);
    r.text("passengers", passengers);
    r.text("contact", contact);
    r.text("tel", tel);
    r.text("zipCode", zipCode);
    r.text("province", province);
    r.text("city", city);
    r.text("address", address);
    money(r, "payTotal", payTotal);
    money(r, "orderCash", orderCash);
    money(r, "walletAmount", walletAmount);
    r.boolean("walletStatus", walletStatus);
    r.text("shipment", shipment);
    r.text("expressNo", expressNo);
    r.integer("status", status);
    r.integer("points", points);
    r.text("updateTime", updateTime);
    r.text("creationTime", creationTime);
    return r.ok();
}

std::optional<std::string> KXFlightAlertedInfo::statusDesc() {
    // The order's payment methods test for code 1, an unpaid change, and feeCancelled tests for
    // 16, so those two numbers carry more than a text.
    static const std::map<int64_t, const char*> kTexts{{0, "待处理"},   {1, "待付款"},   {2, "改签处理中"},
                                                       {4, "改签成功"}, {8, "改签失败"}, {16, "改签取消"}};
    return keptStatusText(statusDesc_, status, kTexts);
}

bool KXFlightAlertedInfo::read(httpkit::ModelReader& r) {
    r.text("statusDesc", statusDesc_);
    // This id is the last part of the trade number that feeCancelled compares.
    r.text("id", alterId);
    r.text("orderId", orderId);
    r.text("passengers", passengers);
    r.text("flightNo", flightNo);
    r.text("cabinType", cabinType);
    r.text("cabinCode", cabinCode);
    r.text("flightDate", flightDate);
    money(r, "orderCash", orderCash);
    money(r, "walletAmount", walletAmount);
    r.boolean("walletStatus", walletStatus);
    money(r, "payTotal", payTotal);
    r.integer("points", points);
    money(r, "sourceFee", sourceFee);
    r.text("sourceOrderNo", sourceOrderNo);
    r.text("extraData", extraData);
    r.text("finishTime", finishTime);
    r.text("creationTime", creationTime);
    int32(r, "status", status);
    return r.ok();
}

// The order's payment methods do not look at this record; a refund reaches them through the
// order's own status, such as 8192 in canDelete.
bool KXFlightRefundInfo::read(httpkit::ModelReader& r) {
    r.text("id", returnId);
    r.text("orderId", orderId);
    r.text("passengers", passengers);
    money(r, "payTotal", payTotal);
    r.integer("payType", payType);
    r.text("payNo", payNo);
    r.text("remark", remark);
    money(r, "sourceFee", sourceFee);
    r.text("sourceOrderNo", sourceOrderNo);
    r.text("extraData", extraData);
    r.text("finishTime", finishTime);
    r.text("creationTime", creationTime);
    r.integer("status", status);
    r.text("ticketNo", ticketNo);
    r.integer("passengerCount", passengerCount);
    return r.ok();
}

std::optional<std::string> KXRiseCabinInfo::statusDesc() {
    // The codes match those of a change, so the order's methods can test for 1 and 16 alike on
    // both records.
    static const std::map<int64_t, const char*> kTexts{{0, "待处理"},   {1, "待付款"},   {2, "升舱处理中"},
                                                       {4, "升舱成功"}, {8, "升舱失败"}, {16, "升舱取消"}};
    return keptStatusText(statusDesc_, status, kTexts);
}

bool KXRiseCabinInfo::read(httpkit::ModelReader& r) {
    r.text("id", riseId);
    r.text("orderId", orderId);
    r.text("passengers", passengers);
    r.text("cabinType", cabinType);
    r.text("cabinCode", cabinCode);
    money(r, "orderCash", orderCash);
    money(r, "walletAmount", walletAmount);
    r.boolean("walletStatus", walletStatus);
    money(r, "payTotal", payTotal);
    r.integer("points", points);
    money(r, "sourceFee", sourceFee);
    r.text("sourceOrderNo", sourceOrderNo);
    r.text("extraData", extraData);
    r.text("creationTime", creationTime);
    int32(r, "status", status);
    r.text("toCabinType", toCabinType);
    r.text("toCabinCode", toCabinCode);
    r.text("statusDesc", statusDesc_);
    return r.ok();
}

// The precedence is the reverse of the attached records: the text is worked out at every call and
// a known code overwrites the stored one. A code outside the table, such as 3, leaves the stored
// text as it is. Negative codes are not in the table and all read as deleted.
std::optional<std::string> KXFlightOrder::statusDesc() {
    static const std::map<int64_t, const char*> kTexts{
        {0, "待处理"},    {1, "待付款"},        {2, "已付款待出票"}, {4, "出票处理中"},    {8, "出票成功"},
        {16, "出票失败"}, {32, "改签处理中"},   {64, "已改签"},      {128, "退票处理中"},  {256, "已退票"},
        {512, "已取消"},  {1024, "升舱处理中"}, {2048, "已升舱"},    {4096, "退款处理中"}, {8192, "退款成功"}};
    if (status < 0) {
        statusDesc_ = "已删除";
    } else if (auto it = kTexts.find(status); it != kTexts.end()) {
        statusDesc_ = it->second;
    }
    return statusDesc_;
}

std::optional<std::string> KXFlightOrder::createTime() {
    // Computed only while no text is stored; after that the text stays even if createTimestamp
    // changes.
    if (!createTime_ || createTime_->empty()) createTime_ = timeDescriptionFull(fnd::Date(createTimestamp));
    return createTime_;
}

Money KXFlightOrder::amountDue() const {
    // What the cashier will be handed: the cash still to pay, so a part already paid from the
    // wallet is not asked for again.
    Money due;
    // The order has one status at a time, so at most one of the three amounts is taken. Status 1
    // with orderCash 300 gives 300; status 1024 with an upgrade at status 1 and orderCash 50 gives
    // 50, without the ticket's own cash.
    if (status == 1) due = orderCash;
    if (status == 1024 && cabinInfo && cabinInfo->status == 1)
        due += cabinInfo->orderCash;
    else if (status == 32 && alteredInfo && alteredInfo->status == 1)
        due += alteredInfo->orderCash;
    // For an employee's order, type 1, the sum is dropped and zero returned.
    return orderType == 0 ? due : Money();
}

// Starts from orderPayAmount whatever the status and adds unpaid fees by payTotal, where amountDue
// takes orderCash. An order of 800 in status 1024 with an unpaid upgrade of 150 and a delivery of
// 20 at status 2 gives 970.
Money KXFlightOrder::employeeListAmount() const {
    Money amount = orderPayAmount;
    if (status == 1024 && cabinInfo && cabinInfo->status == 1)
        amount += cabinInfo->payTotal;
    else if (status == 32 && alteredInfo && alteredInfo->status == 1)
        amount += alteredInfo->payTotal;
    // Kept out of the chain above, so the delivery is added in whatever status the order is, on
    // top of an upgrade or change fee if there is one.
    if (journeyInfo && journeyInfo->status == 2) amount += journeyInfo->payTotal;
    return amount;
}

bool KXFlightOrder::awaitsPayment() const {
    // The record's own status is checked too, because 1024 and 32 also cover an upgrade or change
    // that is already being processed. A missing record counts as nothing to pay. Unlike canPay,
    // this ignores orderType.
    return status == 1 || (status == 1024 && cabinInfo && cabinInfo->status == 1) ||
           (status == 32 && alteredInfo && alteredInfo->status == 1);
}

bool KXFlightOrder::paidStatus() const {
    switch (status) {
        case 2:     // paid, awaiting the ticket
        case 4:     // issuing
        case 8:     // issued
        case 32:    // a change under way
        case 64:    // changed
        case 1024:  // an upgrade under way
        case 2048:  // upgraded
            // The call matters for 32 and 1024 alone: while their fee is unpaid the result is
            // false. For the other five codes awaitsPayment() is false, so the result is true.
            return !awaitsPayment();
        // The return and refund codes 128, 256, 4096 and 8192 end here too, along with unpaid,
        // failed, cancelled and deleted orders.
        default:
            return false;
    }
}

bool KXFlightOrder::feeCancelled(const std::string& tradeNo) const {
    // The trade number is rebuilt and compared whole: order code F10 and riseId 7 match only
    // F10_R_7. A match is settled by that record's status alone; the plain order code, or a fee
    // whose record is not attached, gives false.
    const std::string code = orderCode.value_or("");
    if (cabinInfo && tradeNo == code + "_R_" + cabinInfo->riseId.value_or("")) return cabinInfo->status == 16;
    if (alteredInfo && tradeNo == code + "_A_" + alteredInfo->alterId.value_or("")) return alteredInfo->status == 16;
    return false;
}

bool KXFlightOrder::canCancel(bool enterpriseAccount) const {
    // An enterprise account cannot cancel an employee's order, type 1, but the same unpaid order
    // can be cancelled from a member account.
    return status == 1 && (!enterpriseAccount || orderType != 1);
}

bool KXFlightOrder::canDelete(bool enterpriseAccount) const {
    // Only 512, cancelled, and 8192, refunded, qualify; 256, ticket returned, does not.
    return !enterpriseAccount && (status == 512 || status == 8192);
}

std::shared_ptr<KXFlightOrder> KXFlightOrder::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    // Input that is no dictionary gives an order with default values and hasStatus false, not a
    // null pointer.
    if (!dict.is_object()) return order;
    httpkit::ModelReader r(dict);
    r.text("user_id", order->user_id);
    std::optional<std::string> stamp;
    r.text("createTimestamp", stamp);
    if (stamp) order->createTimestamp = httpkit::strictDecimal(*stamp).value_or(0);
    r.text("createTime", order->createTime_);
    r.text("userName", order->userName);
    r.integer("orderType", order->orderType);
    int32(r, "source", order->source);
    r.boolean("isNeenJourney", order->isNeenJourney);
    r.text("orderId", order->orderId);
    r.text("orderCode", order->orderCode);
    // Going through text keeps a missing status apart from a sent 0: both leave status at 0, but
    // only the sent one sets hasStatus.
    std::optional<std::string> statusText;
    r.text("status", statusText);
    if (statusText) {
        order->status = fnd::longLongValue(*statusText);
        order->hasStatus = true;
    }
    r.text("orderShowStatus", order->orderShowStatus);
    r.text("buyerId", order->buyerId);
    r.text("buyerNick", order->buyerNick);
    r.text("buyerMobile", order->buyerMobile);
    r.text("stopTime", order->stopTime);
    money(r, "orderTbAmount", order->orderTbAmount);
    money(r, "orderTotalAmount", order->orderTotalAmount);
    money(r, "orderPayAmount", order->orderPayAmount);
    money(r, "orderCash", order->orderCash);
    money(r, "walletAmount", order->walletAmount);
    r.boolean("walletStatus", order->walletStatus);
    r.text("creationTime", order->creationTime);
    money(r, "points", order->points);
    // A segment is appended only after its read succeeded, so one bad element does not cost the
    // order its other segments.
    r.list("orderItemPOList", [&order](const fnd::Value& item) {
        auto rec = KXFlightOrderItem::create();
        httpkit::ModelReader inner(item);
        if (!rec->read(inner)) return false;
        order->orderItems.push_back(rec);
        return true;
    });
    r.list("guestPOList", [&order](const fnd::Value& item) {
        auto rec = KXFlightGuest::create();
        httpkit::ModelReader inner(item);
        if (!rec->read(inner)) return false;
        order->guests.push_back(rec);
        return true;
    });
    nested(r, "ticketReturnPO", order->refundInfo);
    nested(r, "ticketAlertedPO", order->alteredInfo);
    nested(r, "ticketRiseCabinPO", order->cabinInfo);
    nested(r, "ticketJourneyPO", order->journeyInfo);
    r.text("returnAmount", order->returnAmount);
    r.text("returnStatusName", order->returnStatusName);
    // Serves as the fallback for codes that statusDesc() does not know.
    r.text("statusDesc", order->statusDesc_);
    // A missing or non-dictionary payKeys leaves the map empty, and an entry whose value is not
    // text is skipped.
    if (auto keys = dict.find("payKeys"); keys != dict.end() && keys->is_object())
        for (const auto& [code, key] : keys->items())
            if (key.is_string()) order->payKeys[code] = key.get<std::string>();
    return order;
}
