/*
 * Adds the order number and type to the caller's form.
 */
#include "HttpKit/Local/CheckPayStatusRequest.h"

void CheckPayStatusRequest::putFormFields(fnd::Value& form) const {
    form["OrderNo"] = OrderNo;
    form["Type"] = Type;
}
