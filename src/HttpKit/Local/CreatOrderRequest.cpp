/*
 * Fills the order form from the members; each value goes out as text, so the whole numbers pass
 * through std::to_string and an amount of 12.50 is written as "12.5".
 */
#include "HttpKit/Local/CreatOrderRequest.h"

void CreatOrderRequest::putFormFields(fnd::Value& form) const {
    form["UserId"] = UserId;
    form["Coupon"] = std::to_string(Coupon);
    form["Amount"] = Amount.plainText();
    form["UserName"] = UserName;
    form["CardNo"] = CardNo;
    form["Mobile"] = Mobile;
    form["MerId"] = MerId;
    form["MerchantName"] = MerchantName;
    form["MerchantLogo"] = MerchantLogo;
    form["first_area_id"] = std::to_string(first_area_id);
    form["second_area_id"] = std::to_string(second_area_id);
    form["third_area_id"] = std::to_string(third_area_id);
    form["fourth_area_id"] = std::to_string(fourth_area_id);
}
