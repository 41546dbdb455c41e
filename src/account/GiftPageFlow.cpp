/*
 * Fetches the stored member's record again, saves it and decides how the gift page is left.
 * updateUserInfo() cancels the request before it and sends a new one, so one at most is held; the
 * reply goes through updateViewWithDataError(), which saves it and then calls refreshed.
 */
#include "account/GiftPageFlow.h"

#include "account/SessionStart.h"
#include "core/KXUserInfo.h"
#include "kit/loading/BusyRequest.h"

GiftPageFlow::~GiftPageFlow() { cancel(); }

void GiftPageFlow::cancel() {
    if (request) request->cancel();
    request.reset();
}

void GiftPageFlow::updateUserInfo() {
    auto stored = KXUserInfo::getUserInfo();
    if (!stored || !fnd::hasLength(stored->userId)) return;
    cancel();
    request = KXGetUserInfoRequest::create();
    request->userId = *stored->userId;
    sendBusy(
        request, self(),
        [this](bool busy) {
            if (busyChanged) busyChanged(busy);
        },
        [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto reply = r.as<KXGetPersonResponse>();
            // Only status 200 without an error delivers the record; otherwise null is passed on
            // and ignored there.
            if (reply && reply->status == 200 && !error)
                updateViewWithDataError(reply->userInfo, error);
            else
                updateViewWithDataError(nullptr, error);
            request.reset();
        });
}

void GiftPageFlow::updateViewWithDataError(const std::shared_ptr<KXUserInfo>& record,
                                           const std::optional<fnd::Error>&) {
    if (!record) return;
    // Only the member still signed in is refreshed: a record is never saved without its session.
    auto stored = KXUserInfo::getUserInfo();
    // The store is read again because a sign-out or another sign-in may have come while the
    // request ran.
    if (!stored || !SessionStart::canStart(stored) || stored->userId != record->userId) return;
    record->updateUserInfo();
    if (refreshed) refreshed(record);
}

// The tests run in order, so needClearCache wins over buyCard. With both false, index 2 gives
// PopToRoot, while index 0, where the form is itself the root, or no index gives Dismiss.
GiftPageFlow::PopExit GiftPageFlow::popExit(bool needClearCache, bool buyCard,
                                            std::optional<size_t> upgradeScreenIndex) {
    if (needClearCache) return PopExit::RebuildRoot;
    if (buyCard) return PopExit::PopToRoot;
    if (upgradeScreenIndex && *upgradeScreenIndex != 0) return PopExit::PopToRoot;
    return PopExit::Dismiss;
}

std::string GiftPageFlow::cashText(const std::optional<std::string>& cashCard) { return "￥" + cashCard.value_or(""); }
