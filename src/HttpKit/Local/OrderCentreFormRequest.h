#pragma once
#include "core/RWBaseRequest.h"

// A request of the order centre: its own capitalised fields as form fields (each as text), none
// of the gateway's; the member headers (variant 3) prove who asks.
class OrderCentreFormRequest : public RWBaseRequest {
public:
    // The class's fields in the order it sends them.
    virtual void putFormFields(fnd::Value& form) const = 0;
    fnd::Value* getJsonDictionary() override;
};

// A request of the merchant host's query style: its fields, each as text, form the query string of
// a GET; none of the gateway's fields go with it.
class MerchantQueryRequest : public RWBaseRequest {
public:
    virtual void putQueryFields(fnd::Value& /*query*/) const {}
    fnd::Value* getJsonDictionary() override;
};
