/*
 * Builds the address and body of a ticket purchase; each ticket line writes its own JSON.
 */
#include "HttpKit/Local/TravelPurchaseRequest.h"

std::string TravelPurchaseRequest::url() { return local::hostBase(local::LocalHost::Travel) + "/v2/travel/BuyTicket"; }

fnd::Value TravelPurchaseRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    // Inherited, as this class declares no id of its own.
    d["userId"] = userId;
    d["merId"] = merId;
    d["cardNo"] = cardNo;
    d["priceType"] = priceType;
    d["merchantName"] = merchantName;
    d["userName"] = userName;
    d["userDate"] = userDate;
    // Set first, so a purchase without lines sends an empty list.
    d["tickets"] = fnd::Value::array();
    for (const auto& line : tickets) d["tickets"].push_back(line.dictionary());
    return d;
}
