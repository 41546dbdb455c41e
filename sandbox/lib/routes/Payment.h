#pragma once
#include "sandbox/lib/Context.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

class Server;

// The payment server: pay ways per business type, payment confirmation (with the wallet
// part and the wallet-only payment), the payment status of an order, the wallet and
// cash-coupon balances, the status re-checks of mall, flight, hotel and flower orders, and
// the processors behind the outside payment services ("/sandbox/wallet/pay",
// "/sandbox/bankcard/pay", "/sandbox/wechatpay/pay"), which settle what a member paid.
void registerPaymentRoutes(Server& server);

// The gateway's order detail for a flight ("02") or hotel ("03") order; the mall order routes,
// which own that path, hand these business types here.
Json travelOrderDetail(const Context& ctx);

// A member's wallet balance in hundredths of a yuan (the fixture's "walletBalance" at first).
std::int64_t walletCents(Server& server, const std::string& userId);
void setWalletCents(Server& server, const std::string& userId, std::int64_t cents);
// Gives cents back to the member's wallet in one change (a cancelled order's wallet parts).
void creditWallet(Server& server, const std::string& userId, std::int64_t cents);

// The key a paid order's coupon gift is credited once under: "order-gift:flower:ID".
std::string orderGiftKey(const char* business, const std::string& idOrCode);

// Amount text to hundredths, exactly: "100", "99.9", "12.500000"; nothing when the text
// is not a number or names a fraction of a hundredth.
std::optional<std::int64_t> centsOfText(const std::string& text);
// Hundredths as "12.50".
std::string centsText(std::int64_t cents);

// The business types of the payment server's two requests for a cashier type.
std::string payWayBusinessType(int cashierType);
std::string confirmBusinessType(int cashierType);

}  // namespace sandbox
