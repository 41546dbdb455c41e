/*
 * Stands in for WeChat's login from one process-wide state. sendReq() keeps the request, takes an
 * answer from the script, the asker or the fallback, and turns it into a return address. The
 * registered opener receives that address on the main queue, so the result reaches the app as a
 * URL and not as a return value.
 */
#include "platform/services/WeChatAuth.h"

#include <deque>

#include "platform/foundation/Queue.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"
#include "platform/services/ServiceLog.h"

namespace sdk {

namespace {

struct WeChatAuthStandIn {
    std::deque<WeChatAuthAnswer> scripted;
    WeChatAuthAnswer fallback = WeChatAuthAnswer::failed();
    std::function<void(const std::string&)> opener;
    std::vector<SendAuthReq> sent;
    std::function<void(std::function<void(WeChatAuthAnswer)>)> asker;
};

WeChatAuthStandIn& weChatAuthStandIn() {
    static WeChatAuthStandIn state;
    return state;
}

}  // namespace

WeChatAuthAnswer WeChatAuthAnswer::authorized(std::string code) { return {0, std::move(code)}; }
WeChatAuthAnswer WeChatAuthAnswer::cancelled() { return {-2, {}}; }
WeChatAuthAnswer WeChatAuthAnswer::refused() { return {-4, {}}; }
WeChatAuthAnswer WeChatAuthAnswer::failed() { return {-1, {}}; }

bool WeChatAuth::sendReq(const SendAuthReq& req) {
    auto& state = weChatAuthStandIn();
    state.sent.push_back(req);
    ServiceLog::record("wechat.sendAuthReq scope=" + req.scope + " state=" + req.state);
    // The state text is copied because an asker may answer after req is gone.
    auto deliver = [stateText = req.state](WeChatAuthAnswer answer) {
        // A cancelled request with state "s1" ends in "code=&state=s1&errCode=-2". Escaping keeps
        // an "&" inside a value from starting a new parameter.
        std::string url =
            fnd::Settings::shared().text("wechatAppId") + "://oauth?code=" + fnd::url::escapeComponent(answer.code) +
            "&state=" + fnd::url::escapeComponent(stateText) + "&errCode=" + std::to_string(answer.errCode);
        fnd::Queue::main().async([url] {
            // Looked up when the block runs, so the opener registered at that moment gets the
            // address; without one the answer is dropped.
            auto opener = weChatAuthStandIn().opener;
            if (opener) opener(url);
        });
    };
    if (!state.scripted.empty()) {
        WeChatAuthAnswer answer = state.scripted.front();
        state.scripted.pop_front();
        deliver(answer);
    } else if (state.asker) {
        state.asker(deliver);
    } else {
        deliver(state.fallback);
    }
    // True whatever the answer is; callers learn the outcome from the address.
    return true;
}

void WeChatAuth::scriptAnswer(WeChatAuthAnswer answer) { weChatAuthStandIn().scripted.push_back(std::move(answer)); }
void WeChatAuth::setDefaultAnswer(WeChatAuthAnswer answer) { weChatAuthStandIn().fallback = std::move(answer); }
void WeChatAuth::setAsker(std::function<void(std::function<void(WeChatAuthAnswer)>)> asker) {
    weChatAuthStandIn().asker = std::move(asker);
}
void WeChatAuth::setURLOpener(std::function<void(const std::string&)> opener) {
    weChatAuthStandIn().opener = std::move(opener);
}
const std::vector<SendAuthReq>& WeChatAuth::sentRequests() { return weChatAuthStandIn().sent; }
// Replaces the whole state at once: script, fallback, callbacks and sent requests.
void WeChatAuth::resetStandIn() { weChatAuthStandIn() = WeChatAuthStandIn{}; }

}  // namespace sdk
