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

KXThirdpartyUser KXThirdpartyUser::fromDictionary(const fnd::Value& dict) {
    KXThirdpartyUser u;
    u.uid = httpkit::textAt(dict, "uid");
    u.userId = httpkit::textAt(dict, "userId");
    u.mobilephone = httpkit::textAt(dict, "mobilephone");
    u.thirdpartyToken = httpkit::textAt(dict, "thirdpartyToken");
    u.thirdpartyOpenId = httpkit::textAt(dict, "thirdpartyOpenId");
    u.thirdpartyType = httpkit::textAt(dict, "thirdpartyType");
    return u;
}
