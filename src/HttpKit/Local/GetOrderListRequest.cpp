/*
 * Fills the order-list form; paging and status go as decimal text, 0 included.
 */
#include "HttpKit/Local/GetOrderListRequest.h"

void GetOrderListRequest::putFormFields(fnd::Value& form) const {
    form["UserId"] = UserId;
    form["PageSize"] = std::to_string(PageSize);
    form["PageIndex"] = std::to_string(PageIndex);
    form["Status"] = std::to_string(Status);
}
