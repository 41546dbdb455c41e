#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/services/LaunchServices.h"

class KXShareInfoReq;

// Shares a link the server gave (its text and address) through the share service: the same
// content for WeChat friends and moments, QQ and QQ zone, then the service's sheet with QQ,
// WeChat friends, WeChat moments and the microblog, in that order.
void presentShareLink(const std::string& msg, const std::string& url,
                      std::weak_ptr<sdk::ShareServiceDelegate> delegate = {});

// Asks the server for the share link `request` names and shares it as above; a refusal shows its
// message in an alert. `setSharing` is told true while the request is on its way and false however
// the exchange ends (a failure, a centrally handled -1 or 918, a cancellation). With a delegate it
// stays true while the sheet is open: the delegate's report that the sheet closed ends it.
void sendShareLinkRequest(const std::shared_ptr<KXShareInfoReq>& request, const std::shared_ptr<const void>& owner,
                          std::function<void(bool sharing)> setSharing,
                          std::weak_ptr<sdk::ShareServiceDelegate> delegate = {}, bool showLoading = true);
