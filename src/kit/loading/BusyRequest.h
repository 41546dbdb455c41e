#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "core/RWBaseRequest.h"

// Sends a request for a screen that is busy while it waits: shows the loading indicator (unless told
// not to) and sets the screen's busy flag, then clears both exactly once however the exchange ends
// (reply, transport failure, a reply handled centrally, cancellation by the screen or by sign-out).
// The screen is held weakly: `setBusy` and `done` run only while it lives, so they may capture the
// screen's `this`. A request sent again through here first ends its earlier exchange.
//
//   sendBusy(request, self(), [this](bool b) { submitting = b; },
//            [this](const RequestResult& r, const std::optional<fnd::Error>& e) { ... });
struct BusyOptions {
    bool showLoading = true;
};

void sendBusy(const std::shared_ptr<RWBaseRequest>& request, const std::shared_ptr<const void>& owner,
              std::function<void(bool busy)> setBusy, RWBaseRequest::ResultBlock done, BusyOptions options = {});

// For the exchange just started by sendBusy: runs `ended` when it ends without its result block (a
// -1 or 918 reply the app answered itself, or a cancellation), after the busy state was cleared and
// only while `owner` lives. Call it right after sendBusy; the next sendBusy of the request drops it.
void whenEndedSilently(const std::shared_ptr<RWBaseRequest>& request, const std::shared_ptr<const void>& owner,
                       RWBaseRequest::SilentBlock ended);
