#pragma once
#include <memory>
#include <string>

#include "platform/services/LaunchServices.h"

// Shares a link the server gave (its text and address) through the share service: the same
// content for WeChat friends and moments, QQ and QQ zone, then the service's sheet with QQ,
// WeChat friends, WeChat moments and the microblog, in that order.
void presentShareLink(const std::string& msg, const std::string& url,
                      std::weak_ptr<sdk::ShareServiceDelegate> delegate = {});
