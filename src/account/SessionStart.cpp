/*
 * Stores a new session and decides how the sign-in screen is left. Both forms first test the
 * record, then set the login flag, save and notify; start also compares phones to choose the exit.
 * A refused record returns before anything is written.
 */
#include "account/SessionStart.h"

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

bool SessionStart::canStart(const std::shared_ptr<KXUserInfo>& record) {
    return record && record->token && !record->token->empty();
}

SessionStart::Outcome SessionStart::start(const std::shared_ptr<KXUserInfo>& record, bool newMember,
                                          const std::optional<std::string>& giftAmount) {
    Outcome out;
    if (!canStart(record)) {
        out.message = kRefusedMessage;
        return out;
    }
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(kIsLogin, true);
    // Read before the save overwrites the key.
    auto stored = defaults.string(kPhoneNumber);
    // A phone missing on either side counts as a different member, which leads to RebuildRoot, or
    // to needClearCache for a new member.
    bool samePhone = stored && record->mobilePhone && *stored == *record->mobilePhone;
    record->saveData();
    // Posted after saveData, so observers that read the stored record find the new member.
    fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    if (newMember) {
        out.exit = Exit::GiftPage;
        out.needClearCache = !samePhone;
        out.cashCard = giftAmount;
    } else if (samePhone) {
        out.exit = Exit::DismissSignIn;
    } else {
        out.exit = Exit::RebuildRoot;
    }
    return out;
}

SessionStart::Outcome SessionStart::startShort(const std::shared_ptr<KXUserInfo>& record) {
    Outcome out;
    if (!canStart(record)) {
        out.message = kRefusedMessage;
        return out;
    }
    fnd::UserDefaults::standard().setBool(kIsLogin, true);
    record->saveData();
    fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    out.exit = Exit::RebuildRoot;
    return out;
}
