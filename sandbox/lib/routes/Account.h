#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <optional>
#include <string>

namespace sandbox {

class Server;

// Sign-in, passwords, real names, membership cards, card purchase, upgrade,
// enterprise employees and the WeChat access-token exchange.
void registerAccountRoutes(Server& server);

// The SMS log: every code the sandbox sent, oldest first, as
// {"phone", "purpose", "code", "text"}; what tests and the simulator read.
Json smsLog(Server& server);
std::optional<std::string> lastSmsCode(Server& server, const std::string& phone);
// Makes every code sent so far older by the given seconds (codes expire after 300).
void ageSmsCodes(Server& server, int seconds);
inline constexpr int kSmsCodeLifetimeSeconds = 300;

// A WeChat authorisation code for an open id, as WeChat would hand it to the app.
std::string issueWechatCode(Server& server, const std::string& openId);
// The member a QQ or WeChat account is bound to ("" when none).
std::string thirdpartyBinding(Server& server, const std::string& type, const std::string& openId);

// Member passwords are kept as salted hashes.
void setMemberPassword(Server& server, const std::string& userId, const std::string& password);
bool memberPasswordIs(Server& server, const std::string& userId, const std::string& password);

// A card of the stock as the sandbox keeps it (without its password), null when unknown.
Json cardOfStock(Server& server, const std::string& cardNumber);
// The card, upgrade and renewal orders placed so far, in the order they were placed.
Json accountOrders(Server& server);

}  // namespace sandbox
