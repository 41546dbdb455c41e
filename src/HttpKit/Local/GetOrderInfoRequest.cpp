/*
 * Sends the member's UId under the form key "userId".
 */
#include "HttpKit/Local/GetOrderInfoRequest.h"

void GetOrderInfoRequest::putFormFields(fnd::Value& form) const { form["userId"] = UId; }
