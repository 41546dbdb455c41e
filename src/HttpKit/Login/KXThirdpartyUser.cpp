/*
 * Copies the third-party account of a sign-in reply into a value object, key by key under the
 * members' own names; a missing key leaves its field unset.
 */
#include "HttpKit/Login/KXThirdpartyUser.h"

#include "HttpKit/HttpKitSupport.h"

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
