#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/KXImageInfo.h"
#include "core/KXPolicy.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The signed-in member as the app keeps it between launches. The sign-in
// token is kept in the keychain store, not in the user defaults.
class KXUserInfo : public fnd::Object {
public:
    FND_CREATE(KXUserInfo)
    KXUserInfo() = default;

    std::optional<std::string> userId, userName, nickName, email, realName, gender, birthday, number, certificateCode,
        certificateName, certificateNumber, mobilePhone, points, lastLoginTime, promotersId, promotersUserId, isCompany,
        isAgency, idAuthentication, token, enterpriseId;
    int64_t userLevel = 0;
    int32_t userType = 0;
    std::shared_ptr<KXPolicy> insurancePolicy;
    std::shared_ptr<KXImageInfo> userLogo;

    static std::shared_ptr<KXUserInfo> initWithDictionary(const fnd::Value& dict);
    // The record's dictionary form (reply keys; nested records as dictionaries).
    fnd::Value toDictionary(bool includeToken = true) const;

    // Archives the record into the user defaults and marks the session.
    void saveData();
    // A fresh copy of the stored record, or nothing (which also clears "isLogin").
    static std::shared_ptr<KXUserInfo> getUserInfo();
    // For a record built from a profile reply: carries over token and policy, then saves.
    void updateUserInfo();
    std::optional<std::string> portrait() const;

    // The stored sign-in token (kept in the keychain store).
    static std::optional<std::string> storedToken();
    static void setStoredToken(const std::optional<std::string>& token);
};
