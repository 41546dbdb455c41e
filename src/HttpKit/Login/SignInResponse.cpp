/*
 * Splits a sign-in reply's "data" into login result, member record and third-party account, then
 * writes the session into the member record.
 */
#include "HttpKit/Login/SignInResponse.h"

#include "HttpKit/Login/KXLoginResult.h"
#include "HttpKit/Login/KXThirdpartyUser.h"

#include "HttpKit/HttpKitSupport.h"

void SignInResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // The base fields are already read at this point, so a reply without "data" still has them.
    if (!data) return;
    const fnd::Value* lr = fnd::child(*data, "loginResult");
    if (fnd::isDictionary(lr)) loginResult = KXLoginResult::fromDictionary(*lr);
    const fnd::Value* user = fnd::child(*data, "user");
    if (fnd::isDictionary(user)) userinfo = KXUserInfo::initWithDictionary(*user);
    const fnd::Value* tp = fnd::child(*data, "thirdpartyUser");
    if (fnd::isDictionary(tp)) thirdpartyUser = KXThirdpartyUser::fromDictionary(*tp);
    // Must follow both reads above, since it joins their results. Without a login result, token
    // and userId are cleared rather than left as the record had them.
    if (userinfo) {
        // The session belongs to this sign-in: never a token the record happened to carry.
        userinfo->token = loginResult ? loginResult->token : std::nullopt;
        userinfo->userId = loginResult ? loginResult->userId : std::nullopt;
    }
}
