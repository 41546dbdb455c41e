/*
 * Builds the address and the four business fields that the base class writes into the signed
 * envelope's "data" text.
 */
#include "HttpKit/Local/CloseTableRequest.h"

std::string CloseTableRequest::url() { return local::hostBase(local::LocalHost::Billiards) + "/Share/CloseBallTable"; }

fnd::Value CloseTableRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["uId"] = uId;
    d["merId"] = merId;
    d["btId"] = btId;
    d["orId"] = orId;
    return d;
}
