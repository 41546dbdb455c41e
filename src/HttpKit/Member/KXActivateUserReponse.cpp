/*
 * Reads the member record from an activation reply, after the base class's part.
 */
#include "HttpKit/Member/KXActivateUserReponse.h"

#include "HttpKit/HttpKitSupport.h"

void KXActivateUserReponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    info = httpkit::memberRecordOf(dict);
}
