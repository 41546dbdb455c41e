/*
 * Looks for a newer version in two steps run by one shared helper. checkForceupdate asks the
 * club's server, and a newer version in its reply starts the store lookup in
 * checkNewVersionNeedAlert, which other code can also start directly. connectionDidFinishLoading
 * compares the store's version with the installed one and shows an alert, whose button handler
 * opens the store page. forceUpdate, needAlert and trackViewUrl carry the state from one step to
 * the next.
 */
#include "kit/DVAppStoreHelper.h"

#include "HttpKit/Shell/KXGetUpdateInfoRequest.h"
#include "core/AppInfo.h"
#include "core/Constants.h"
#include "kit/Strings.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"

namespace {
std::shared_ptr<DVAppStoreHelper>& instance() {
    static std::shared_ptr<DVAppStoreHelper> helper;
    return helper;
}
}  // namespace

std::shared_ptr<DVAppStoreHelper> DVAppStoreHelper::sharedPtr() {
    if (!instance()) instance() = std::make_shared<DVAppStoreHelper>();
    return instance();
}

DVAppStoreHelper& DVAppStoreHelper::defaultAppStoreHelper() { return *sharedPtr(); }

// Cancels both exchanges explicitly, because another holder of the shared pointer could keep the
// helper alive, and its destructor from running, after the slot is emptied.
void DVAppStoreHelper::reset() {
    if (auto& h = instance()) {
        if (h->conn) h->conn->cancel();
        if (h->request) h->request->cancel();
    }
    instance().reset();
}

DVAppStoreHelper::~DVAppStoreHelper() {
    if (conn) conn->cancel();
    if (request) request->cancel();
}

void DVAppStoreHelper::checkForceupdate() {
    request = KXGetUpdateInfoRequest::create();
    auto weak = weakSelf<DVAppStoreHelper>();
    request->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        auto reply = result.as<KXGetUpdateInfoResponse>();
        if (!self || error || !reply) return;
        self->updateInfoResultForce(*reply, reply->force_update);
    });
}

void DVAppStoreHelper::updateInfoResultForce(const KXGetUpdateInfoResponse& reply, bool) {
    // An equal or older version stops here without asking the store, and forceUpdate keeps its
    // earlier value.
    if (!reply.version_name || compareVersions(*reply.version_name, AppInfo::shortVersion()) <= 0) return;
    forceUpdate = reply.force_update;
    // Passing false keeps the "already the newest" alert away, as the user did not ask for this
    // check.
    checkNewVersionNeedAlert(false);
}

void DVAppStoreHelper::checkNewVersionNeedAlert(bool alert) {
    needAlert = alert;
    // A lookup still running is cancelled first, so that a single answer at a time fills
    // returnData.
    if (conn) conn->cancel();
    net::HttpRequest req;
    req.method = "POST";
    req.url = kAppStoreLookupURL();
    std::string body = "id=" + kAppStoreId();
    // Replaces each non-ASCII byte with "?", one for one, so the length stays the same. The cast
    // matters where char is signed: byte 0xE5 would otherwise be negative and slip past the
    // comparison.
    for (auto& c : body)
        if (static_cast<unsigned char>(c) > 0x7f) c = '?';
    req.rawBody = body;
    req.hasRawBody = true;
    req.headers = {{"Content-Length", std::to_string(body.size())},
                   {"Content-Type", "application/x-www-form-urlencoded"}};
    auto weak = weakSelf<DVAppStoreHelper>();
    returnData.clear();
    conn = net::HttpClient::shared().start(
        std::move(req),
        [weak](const net::HttpResponse& response) {
            if (auto self = weak.lock()) {
                self->returnData = response.body;
                self->connectionDidFinishLoading();
            }
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock()) self->connectionDidFail();
        });
    KXLoadHubView::show();
}

void DVAppStoreHelper::connectionDidFail() {
    KXLoadHubView::dismiss();
    returnData.clear();
    conn = nullptr;
}

void DVAppStoreHelper::connectionDidFinishLoading() {
    KXLoadHubView::dismiss();
    conn = nullptr;
    fnd::Value answer = fnd::Value::parse(returnData, nullptr, false);
    returnData.clear();
    const fnd::Value* results = answer.is_object() ? fnd::child(answer, "results") : nullptr;
    // A malformed answer, a missing list or an empty one ends the check silently; the hub is
    // already dismissed by then.
    if (!results || !results->is_array() || results->empty()) return;
    const fnd::Value& first = (*results)[0];
    std::string version = fnd::stringValue(first, "version");
    trackViewUrl = fnd::stringOrNothing(first, "trackViewUrl");
    std::string notes = fnd::stringValue(first, "releaseNotes");
    auto self = std::weak_ptr<ui::AlertViewDelegate>(weakSelf<DVAppStoreHelper>());
    if (compareVersions(version, AppInfo::shortVersion()) > 0) {
        std::shared_ptr<ui::AlertView> alert;
        // The forced alert has no cancel button, and its tag tells the click handler to end the
        // app.
        if (forceUpdate) {
            alert = ui::AlertView::createWith("发现新版本", notes, self, std::nullopt, {"立即升级"});
            alert->tag = kForceAlertTag;
        } else {
            alert = ui::AlertView::createWith("发现新版本", notes, self, std::string("忽略"), {"立即升级"});
        }
        alert->show();
        return;
    }
    // Cleared so that neither button of the "already the newest" alert opens the store.
    trackViewUrl.reset();
    if (needAlert) {
        auto alert = ui::AlertView::createWith("提示", "当前已经是最新版本", self, localizedString("cancel"),
                                               {localizedString("done")});
        alert->show();
    }
}

void DVAppStoreHelper::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The store page is opened before the tag is looked at, since the forced case exits the app
    // right after.
    if (trackViewUrl && index != alert.cancelButtonIndex) ui::Application::shared().openURL(*trackViewUrl);
    if (alert.tag == kForceAlertTag) {
        ui::Application::shared().exit(0);
        return;
    }
    trackViewUrl.reset();
}
