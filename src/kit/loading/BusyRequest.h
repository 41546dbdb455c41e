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
