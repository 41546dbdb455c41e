/*
 * Reads one employee record from a dictionary. A field without readable text becomes an empty
 * string, so callers need no null check but cannot tell missing from empty.
 */
#include "HttpKit/Member/KXEmployee.h"

#include "HttpKit/HttpKitSupport.h"

KXEmployee KXEmployee::initWithData(const fnd::Value& dict) {
    KXEmployee e;
    e.user_id = httpkit::textAt(dict, "user_id").value_or("");
    e.number = httpkit::textAt(dict, "number").value_or("");
    e.real_name = httpkit::textAt(dict, "real_name").value_or("");
    e.phone_mob = httpkit::textAt(dict, "phone_mob").value_or("");
    e.policy_end = httpkit::textAt(dict, "policy_end").value_or("");
    return e;
}
