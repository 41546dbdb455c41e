/*
 * Supplies the payment check's five form fields, empty ones included, when the base's
 * getJsonDictionary asks.
 */
#include "HttpKit/Local/OrderStatusRequest.h"

void OrderStatusRequest::putFormFields(fnd::Value& form) const {
    form["UserId"] = UserId;
    form["Coupon"] = Coupon;
    form["O2O_Order_Number"] = O2O_Order_Number;
    form["C2B_Order_Number"] = C2B_Order_Number;
    form["CardNo"] = CardNo;
}
