/*
 * Copies the session fields out of a login-result dictionary; SignInResponse then takes the token
 * and member id from them.
 */
#include "HttpKit/Login/KXLoginResult.h"
#include "HttpKit/HttpKitSupport.h"

KXLoginResult KXLoginResult::fromDictionary(const fnd::Value& dict) {
    KXLoginResult r;
    r.userId = httpkit::textAt(dict, "userId");
    r.memberCardNumber = httpkit::textAt(dict, "memberCardNumber");
    r.token = httpkit::textAt(dict, "token");
    r.loginStatus = fnd::longLongValue(dict, "loginStatus");
    return r;
}
