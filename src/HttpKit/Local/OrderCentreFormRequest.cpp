/*
 * Both builders fill a fresh object through the subclass's hook, store it in jsonDictionary and
 * return a pointer into that stored value.
 */
#include "HttpKit/Local/OrderCentreFormRequest.h"

fnd::Value* OrderCentreFormRequest::getJsonDictionary() {
    fnd::Value form = fnd::Value::object();
    putFormFields(form);
    jsonDictionary = std::move(form);
    return &*jsonDictionary;
}

fnd::Value* MerchantQueryRequest::getJsonDictionary() {
    fnd::Value query = fnd::Value::object();
    putQueryFields(query);
    jsonDictionary = std::move(query);
    return &*jsonDictionary;
}
