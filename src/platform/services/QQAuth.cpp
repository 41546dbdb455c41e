/*
 * Plays QQ's side of a login from one process-wide state. authorize() notes the request, picks an
 * answer from the script, the asker or the fallback, and passes it to a deliver step that stores
 * the tokens and calls the session delegate on the main queue.
 */
#include "platform/services/QQAuth.h"

#include <deque>

#include "platform/foundation/Queue.h"
#include "platform/services/ServiceLog.h"

namespace sdk {

namespace {

struct QQStandInState {
    std::deque<QQAuthAnswer> scripted;
    QQAuthAnswer fallback = QQAuthAnswer::failed();
    std::vector<std::string> seen;
    std::function<void(std::function<void(QQAuthAnswer)>)> asker;
};

QQStandInState& qqStandIn() {
    static QQStandInState state;
    return state;
}

}  // namespace

QQAuthAnswer QQAuthAnswer::authorized(std::string accessToken, std::string openId) {
    return {Kind::Authorized, std::move(accessToken), std::move(openId)};
}
QQAuthAnswer QQAuthAnswer::cancelled() { return {Kind::Cancelled, {}, {}}; }
QQAuthAnswer QQAuthAnswer::failed() { return {Kind::Failed, {}, {}}; }
QQAuthAnswer QQAuthAnswer::noNetwork() { return {Kind::NoNetwork, {}, {}}; }

TencentOAuth::TencentOAuth(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate)
    : appId(std::move(appId)), sessionDelegate(std::move(delegate)) {}

bool TencentOAuth::authorize(const std::vector<std::string>& permissions, bool inSafari) {
    // Permissions "a" and "b" with inSafari give "a,b safari", the form that authorizations()
    // returns and the log shows.
    std::string joined;
    for (const auto& p : permissions) joined += (joined.empty() ? "" : ",") + p;
    if (inSafari) joined += " safari";
    auto& state = qqStandIn();
    state.seen.push_back(joined);
    ServiceLog::record("qq.authorize " + joined);
    // QQ answers after the member comes back from its app, never inside the call.
    auto deliver = [weak = weakSelf<TencentOAuth>()](QQAuthAnswer answer) {
        // Only a weak reference is held, so an object released before this turn gets no callback
        // and the answer is dropped.
        fnd::Queue::main().async([weak, answer] {
            auto self = weak.lock();
            if (!self) return;
            auto delegate = self->sessionDelegate.lock();
            switch (answer.kind) {
                case QQAuthAnswer::Kind::Authorized:
                    // Both values are stored before the delegate is told, so tencentDidLogin() can
                    // read them. They are kept even if the delegate has gone.
                    self->accessToken = answer.accessToken;
                    self->openId = answer.openId;
                    if (delegate) delegate->tencentDidLogin();
                    break;
                case QQAuthAnswer::Kind::Cancelled:
                    // The flag separates a member who backed out (true) from a failed login
                    // (false).
                    if (delegate) delegate->tencentDidNotLogin(true);
                    break;
                case QQAuthAnswer::Kind::Failed:
                    if (delegate) delegate->tencentDidNotLogin(false);
                    break;
                case QQAuthAnswer::Kind::NoNetwork:
                    if (delegate) delegate->tencentDidNotNetWork();
                    break;
            }
        });
    };
    if (!state.scripted.empty()) {
        // Copied out first, since pop_front() destroys the element.
        QQAuthAnswer answer = state.scripted.front();
        state.scripted.pop_front();
        deliver(answer);
    } else if (state.asker) {
        // The asker receives deliver itself and may call it at any later time; the main queue hop
        // still applies.
        state.asker(deliver);
    } else {
        deliver(state.fallback);
    }
    // Says only that the request was taken; the outcome comes through the delegate, even for a
    // scripted failure.
    return true;
}

void TencentOAuth::scriptAnswer(QQAuthAnswer answer) { qqStandIn().scripted.push_back(std::move(answer)); }
void TencentOAuth::setDefaultAnswer(QQAuthAnswer answer) { qqStandIn().fallback = std::move(answer); }
void TencentOAuth::setAsker(std::function<void(std::function<void(QQAuthAnswer)>)> asker) {
    qqStandIn().asker = std::move(asker);
}
const std::vector<std::string>& TencentOAuth::authorizations() { return qqStandIn().seen; }
void TencentOAuth::resetStandIn() { qqStandIn() = QQStandInState{}; }

}  // namespace sdk
