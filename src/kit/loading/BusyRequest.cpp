/*
 * Ties a request to the busy state of the screen that sends it. Each send creates one shared
 * exchange record, held by both the request's silent-end handler and its result block, so
 * whichever fires first clears the busy state and the other finds it done. The indicator belongs
 * to the whole app and is dismissed even if the screen has gone, whereas the screen's own
 * callbacks need a live owner.
 */
#include "kit/loading/BusyRequest.h"

#include "kit/loading/KXLoadHubView.h"

namespace {

// One exchange's state: ends once, whichever way comes first.
struct BusyExchange {
    std::weak_ptr<const void> owner;
    std::function<void(bool)> setBusy;
    bool showLoading = true;
    bool ended = false;

    // The flag is set before anything is called, so a callback that leads back here cannot dismiss
    // the indicator a second time.
    void end(bool loadingAlreadyDismissed) {
        if (ended) return;
        ended = true;
        if (showLoading && !loadingAlreadyDismissed) KXLoadHubView::dismiss();
        if (auto alive = owner.lock())
            if (setBusy) setBusy(false);
    }
};

}  // namespace

void sendBusy(const std::shared_ptr<RWBaseRequest>& request, const std::shared_ptr<const void>& owner,
              std::function<void(bool busy)> setBusy, RWBaseRequest::ResultBlock done, BusyOptions options) {
    if (!request) return;
    // The cancellation has to come before the new handler is installed: the old handler is still
    // in place and closes the earlier exchange.
    if (request->inFlight()) request->cancel();
    auto exchange = std::make_shared<BusyExchange>();
    exchange->owner = owner;
    exchange->setBusy = std::move(setBusy);
    exchange->showLoading = options.showLoading;
    if (exchange->showLoading) KXLoadHubView::show();
    if (exchange->setBusy) exchange->setBusy(true);
    // The app hides the indicator itself after a centrally handled reply.
    request->endedSilently = [exchange](SilentEnd why, int64_t) { exchange->end(why == SilentEnd::CentrallyHandled); };
    request->sendReuqest(
        [exchange, done = std::move(done)](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Ending first means `done` runs with the busy flag already cleared, so what it sets
            // or sends is not undone afterwards.
            exchange->end(false);
            if (auto alive = exchange->owner.lock())
                if (done) done(result, error);
        });
}

void whenEndedSilently(const std::shared_ptr<RWBaseRequest>& request, const std::shared_ptr<const void>& owner,
                       RWBaseRequest::SilentBlock ended) {
    if (!request || !ended) return;
    // Wraps the handler sendBusy installed instead of replacing it; without the inner call the
    // indicator and busy flag would stay on after a silent end.
    request->endedSilently = [busyEnd = request->endedSilently, weak = std::weak_ptr<const void>(owner),
                              ended = std::move(ended)](SilentEnd why, int64_t status) {
        if (busyEnd) busyEnd(why, status);
        if (auto alive = weak.lock()) ended(why, status);
    };
}
