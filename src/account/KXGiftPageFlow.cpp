/*
 * Refreshes the signed-in member's record and settles how a page is left. updateUserInfo sends the
 * request and turns the loading indicator on; the reply turns it off and passes through
 * updateViewWithDataError, which saves the record and calls refreshed. Callbacks hold the flow
 * weakly, and the destructor cancels what is running.
 */
#include "account/KXGiftPageFlow.h"

#include "account/KXSessionStart.h"
#include "core/KXUserInfo.h"

KXGiftPageFlow::~KXGiftPageFlow() { cancel(); }

void KXGiftPageFlow::cancel() {
    if (request) request->cancel();
    request.reset();
}

void KXGiftPageFlow::updateUserInfo() {
    auto stored = KXUserInfo::getUserInfo();
    if (!stored || !fnd::hasLength(stored->userId)) return;
    // Drops an earlier refresh, so at most one request is held at a time.
    cancel();
    request = KXGetUserInfoRequest::create();
    request->userId = *stored->userId;
    if (loadingIndicator) loadingIndicator(true);
    // A reply the request layer handles itself (-1, 918) still ends the wait.
    request->centrallyHandled = [weak = weakSelf<KXGiftPageFlow>()](int64_t) {
        auto self = weak.lock();
        if (self && self->loadingIndicator) self->loadingIndicator(false);
    };
    request->sendReuqest(
        [weak = weakSelf<KXGiftPageFlow>()](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (self->loadingIndicator) self->loadingIndicator(false);
            auto reply = r.as<KXGetPersonResponse>();
            if (reply && reply->status == 200 && !error)
                self->updateViewWithDataError(reply->userInfo, error);
            else
                self->updateViewWithDataError(nullptr, error);
            self->request.reset();
        });
}

void KXGiftPageFlow::updateViewWithDataError(const std::shared_ptr<KXUserInfo>& record,
                                             const std::optional<fnd::Error>&) {
    if (!record) return;
    // Only the member still signed in is refreshed: a record is never saved without its session.
    auto stored = KXUserInfo::getUserInfo();
    // The member may have signed out or changed while the request ran, so the stored id is read
    // again and compared with the reply's.
    if (!stored || !KXSessionStart::canStart(stored) || stored->userId != record->userId) return;
    record->updateUserInfo();
    if (refreshed) refreshed(record);
}

// Tested in order of weight: needClearCache wins over buyCard. With both false, index 2 gives
// PopToRoot, while index 0 or no index gives Dismiss.
KXGiftPageFlow::PopExit KXGiftPageFlow::popExit(bool needClearCache, bool buyCard,
                                                std::optional<size_t> upgradeScreenIndex) {
    if (needClearCache) return PopExit::RebuildRoot;
    if (buyCard) return PopExit::PopToRoot;
    if (upgradeScreenIndex && *upgradeScreenIndex != 0) return PopExit::PopToRoot;
    return PopExit::Dismiss;
}

// A missing amount leaves the bare sign: "12" becomes "￥12", no value becomes "￥".
std::string KXGiftPageFlow::cashText(const std::optional<std::string>& cashCard) {
    return "￥" + cashCard.value_or("");
}
