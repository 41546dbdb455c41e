/*
 * Carries an order from the cashier to paid. A confirmation finds the order, checks its owner,
 * state, amounts and channel, takes any wallet share and opens a trade for the rest. A processor
 * route later finds that trade by its number, checks what it was sent and settles it, and the
 * status and recheck routes read the outcome back. Orders, trades and balances live in the ledger;
 * the handlers themselves hold only the payment configuration. Amounts are whole cents inside and
 * decimal text on the wire, converted by centsOfText and centsText.
 */
#include "sandbox/lib/routes/Payment.h"

#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/WireFormat.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Routes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

namespace sandbox {

namespace {

using acct::refuse;

// payWays maps a business type to an array of ways, each naming its channelCode. Fields whose file
// or entry is absent stay empty, and an empty publicKeyPem makes the wallet route refuse every
// signature.
struct PayConfig {
    Json payWays = Json::object();
    std::string wechatKey, wechatPartner, publicKeyPem;
};

// A file that cannot be opened gives null, and malformed text gives a discarded value instead of
// an exception. Neither is an object, which is the one thing the caller tests.
Json payReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
}

// A file that cannot be opened reads as empty text, with no error raised.
std::string payReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// rfind with position 0 can match only at the very start, so a long text is not searched through.
bool payStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A business type without an entry counts as an empty list, so no channel is offered for it.
bool payWayOffered(const PayConfig& cfg, const std::string& businessType, const std::string& channel) {
    const Json& ways = cfg.payWays.value(businessType, Json::array());
    for (const auto& w : ways)
        if (w.value("channelCode", std::string()) == channel) return true;
    return false;
}

// The refusal when the caller may not pay or see the order; nothing when it may.
std::optional<Json> payOwnerRefusal(const Context& ctx, const PayableOrder& order) {
    if (order.memberId.empty()) return std::nullopt;  // placed before sign-in (online card purchase)
    // Tested before the comparison below, where an empty user id would otherwise read as a missing
    // order instead of a request to sign in.
    if (ctx.userId.empty()) return Context::fail("-1", "请先登录");
    // A signed-in member gets the same words for someone else's order as for an unknown one.
    if (ctx.userId != order.memberId) return refuse("300", "订单不存在");
    return std::nullopt;
}

// What the cashier answers for a closed order: why it closed.
std::string closedText(const PayableOrder& order) {
    switch (order.closeReason) {
        case CloseReason::TimedOut:
            return "订单已超时关闭";
        case CloseReason::Cancelled:
            return "订单已取消";
        default:
            return "订单已关闭";
    }
}

// A mall order is paid only while the mall still has it awaiting payment: one cancelled (or moved on)
// there is closed for payment here too. Orders the mall does not keep are the registry's alone.
std::optional<Json> mallOrderRefusal(const Context& ctx, const PayableOrder& order) {
    // A paid order passes through here, and payConfirm answers it with its own check right
    // afterwards.
    if (order.cashierType != 1 || order.status == PayStatus::Paid) return std::nullopt;
    // The mall shows a timed-out order cancelled; the cashier says it timed out, as in every business.
    if (order.status == PayStatus::Closed && order.closeReason == CloseReason::TimedOut)
        return refuse("300", closedText(order));
    auto mall = ctx.server.mallState().orderByCode(order.orderCode);
    // An order the mall does not know stays with the ledger alone, and one the buyer may still
    // cancel counts as awaiting payment.
    if (!mall || orderstatus::buyerMayCancel(mall->status)) return std::nullopt;
    // Brings the ledger into line with the mall, so later status queries also report the order
    // closed. When the mall already has it paid, the ledger is left as it is.
    if (order.status == PayStatus::Unpaid && !mall->paid)
        ctx.server.ledger().close(
            order.cashierType, order.orderId,
            mall->status == orderstatus::kCancelled ? CloseReason::Cancelled : CloseReason::Unknown);
    // Cancelled is tested before paid, so an order that was paid and then cancelled is reported as
    // cancelled.
    if (mall->status == orderstatus::kCancelled) return refuse("300", "订单已取消，无法支付");
    if (mall->paid) return refuse("300", "订单已支付，请勿重复支付");
    return refuse("300", "订单状态已变化，无法支付");
}

// The order a confirmation names: its id among the cashier types the request's business type pays.
std::optional<PayableOrder> payOrderOf(const Ledger& ledger, const std::string& businessType,
                                       const std::string& orderId) {
    // Several cashier types can share one business type: for "01" the id is looked up under types
    // 1, 5, 6 and 7 in that order, and the first hit wins. A new cashier type needs both a case in
    // confirmBusinessType and a higher bound here.
    for (int type = 1; type <= 9; ++type)
        if (confirmBusinessType(type) == businessType)
            if (auto order = ledger.find(type, orderId)) return order;
    return std::nullopt;
}

// Flight, hotel and flower orders read their status codes from where the payment stands.
int flightStatusOf(PayStatus s) { return s == PayStatus::Paid ? 2 : s == PayStatus::Closed ? 512 : 1; }
int hotelStatusOf(PayStatus s) { return s == PayStatus::Paid ? 64 : s == PayStatus::Closed ? 8 : 32; }
int flowerStatusOf(PayStatus s) { return s == PayStatus::Paid ? 2 : s == PayStatus::Closed ? 6 : 1; }
// Anything neither paid nor closed reads as awaiting payment, as in the three functions above.
std::string payStatusCode(PayStatus s) { return s == PayStatus::Paid ? "1" : s == PayStatus::Closed ? "2" : "0"; }

// The order of the fields, with the key last, is part of the signature. payConfirm signs with this
// function and the WeChat payment route recomputes with it, so a change here alters both sides
// together, but not a signature already handed out.
std::string wechatSign(const PayConfig& cfg, const std::string& appId, const std::string& nonce,
                       const std::string& package, const std::string& partnerId, const std::string& prepayId,
                       const std::string& timestamp) {
    std::string text = "appid=" + appId + "&noncestr=" + nonce + "&package=" + package + "&partnerid=" + partnerId +
                       "&prepayid=" + prepayId + "&timestamp=" + timestamp + "&key=" + cfg.wechatKey;
    std::string hex = md5Hex(text);
    // The cast keeps the argument within the range toupper accepts, whatever the signedness of
    // char.
    for (auto& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

// The pairs of a wallet order string: key="value" joined by "&", values percent-escaped.
// Nothing when a pair is malformed or a key comes twice.
std::optional<std::map<std::string, std::string>> walletOrderPairs(const std::string& content) {
    std::map<std::string, std::string> pairs;
    size_t pos = 0;
    // The bound includes the end position, so text that is empty or ends in "&" yields one last
    // empty pair, which is refused as malformed.
    while (pos <= content.size()) {
        size_t amp = content.find('&', pos);
        std::string pair = content.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = pair.find('=');
        // Three characters must follow the key: the equals sign and two quotes. a="" has eq 1 and
        // size 4 and passes with an empty value; a=" has size 3 and fails, since its single quote
        // would otherwise serve as both the opening and the closing one.
        if (eq == std::string::npos || pair.size() < eq + 3 || pair[eq + 1] != '"' || pair.back() != '"')
            return std::nullopt;
        // For a="12" eq is 1 and the size is 6, so this takes 2 characters from position 3.
        std::string value = pair.substr(eq + 2, pair.size() - eq - 3);
        // Tested before decoding: a bare quote inside a value is malformed, while an escaped %22
        // is ordinary content.
        if (value.find('"') != std::string::npos) return std::nullopt;
        // Decoding comes after the split, so an escaped "&" or quote cannot change where pairs
        // begin and end. emplace reports false when the key is already there.
        if (!pairs.emplace(pair.substr(0, eq), percentDecode(value, false)).second) return std::nullopt;
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return pairs;
}

// The routes below use status "9000" for a payment made and "4000" for a refusal; result is filled
// only on success.
Json walletAnswer(const std::string& status, const std::string& memo, const std::string& result = {}) {
    return Json{{"resultStatus", status}, {"memo", memo}, {"result", result}};
}

// Settles the trade as an outside service's server does: "" when paid, else why not. A payment the
// order's business refuses (it does not know the order) takes nothing, and the service tells why in
// its own answer (`refused`).
std::string settleTrade(const Context& ctx, const std::string& tradeItemCode,
                        const std::function<Json(const std::string&)>& refused) {
    try {
        // There are two ways to refuse: returned text, which each caller must test, and a Failure,
        // which leaves through the throw below and skips the rest of the caller.
        return ctx.server.ledger().settle(tradeItemCode);
    } catch (const Failure& failure) {
        throw Refusal{refused(failure.text)};
    }
}

// The handlers capture cfg by value because they outlive this call.
void registerPayWayRoutes(Server& server, OnFirstUse<PayConfig> cfg) {
    server.route("POST", "/pay/queryThirdpartyPayType.action", [cfg](const Context& ctx) -> Json {
        std::string type = ctx.field("businessType");
        // With no usable payment.json the map is empty, so each type is refused here.
        if (!cfg->payWays.contains(type)) return refuse("300", "业务类型不正确");
        return Context::ok(cfg->payWays[type]);
    });

    // The checks run from identity to state to amounts, and no money moves before payFromWallet. A
    // refusal up to there takes nothing, although mallOrderRefusal may close the order in the
    // ledger.
    server.route("POST", "/pay/payConfirm.action", [cfg](const Context& ctx) -> Json {
        auto& orders = ctx.server.ledger();
        std::string orderId = ctx.dataField("orderId"), orderCode = ctx.dataField("orderCode");
        std::string channel = ctx.dataField("channelCode");
        std::string businessType = ctx.field("businessType");
        auto order = payOrderOf(orders, businessType, orderId);
        // An id that exists under a cashier type outside the given business type is told apart
        // from an id that does not exist at all.
        if (!order && orders.find(orderId)) return refuse("300", "业务类型不正确");
        // The order code is optional and is compared only when sent.
        if (!order || (!orderCode.empty() && order->orderCode != orderCode)) return refuse("300", "订单不存在");
        if (auto refusal = payOwnerRefusal(ctx, *order)) return *refusal;
        // Comes before the ledger's own closed check, so a mall order is refused with the mall's
        // reason where there is one.
        if (auto refusal = mallOrderRefusal(ctx, *order)) return *refusal;
        // Must precede the upgrade check: a member who pays an upgrade order and confirms it again
        // should hear that this order is paid.
        if (order->status == PayStatus::Paid) return refuse("300", "订单已支付，请勿重复支付");
        // A member is upgraded once: another upgrade order (another device's) takes nothing more.
        if (order->cashierType == cashier::kUpgrade)
            if (auto payer = ctx.server.member(order->memberId); payer && payer->value("userLevel", "0") != "0")
                return refuse("300", "您已经是正式会员");
        if (order->status == PayStatus::Closed) return refuse("300", closedText(*order));
        // Amounts are the server's: the client's must match them to the hundredth.
        auto amount = centsOfText(ctx.dataField("orderAmount"));
        // "12.30" becomes 1230 and must equal the stored cents; empty or unreadable text is
        // refused the same way.
        if (!amount || *amount != order->amountCents) return refuse("300", "订单金额不符");
        auto wallet = centsOfText(ctx.dataField("walletAmount"));
        // Empty text is no amount, so a payment without a wallet share must say "0".
        if (!wallet) return refuse("300", "钱包支付金额不正确");
        bool walletOnly = channel == "vtr_wallet";
        // The ways are looked up by the order's cashier type, not by the request's business type,
        // because the two differ: types 5 to 7 are confirmed under "01" but offered the ways of
        // "02". The wallet channel needs no entry in the list.
        if (!walletOnly && !payWayOffered(*cfg, payWayBusinessType(order->cashierType), channel))
            return refuse("300", "不支持的支付方式");
        std::int64_t due = order->dueCents();
        // The channel and the split must agree. With 5000 cents due, vtr_wallet needs a share of
        // exactly 5000; another channel may take a share of 2000 and leave 3000 to its trade, but
        // a share of 5000 is refused because nothing would remain for it.
        if (*wallet > due || (walletOnly && *wallet != due) || (!walletOnly && *wallet == due))
            return refuse("300", "支付金额不正确");
        if (*wallet > 0) {
            // Only a wallet share needs a member here, so an order placed before sign-in can still
            // be paid in full through an outside channel.
            if (ctx.userId.empty()) return refuse("300", "请先登录后使用钱包余额");
            // Gives the clearer message for a short balance. The result of payFromWallet still
            // decides, so it must be tested as well.
            if (orders.wallet(ctx.userId) < *wallet) return refuse("300", "钱包余额不足");
            // Taken from the wallet and given to the order as one change of the ledger.
            if (!orders.payFromWallet(order->cashierType, order->orderId, ctx.userId, *wallet))
                return refuse("300", "订单状态已变化，请稍后再试");
        }
        // Nothing is left to collect outside, so no trade is opened and the code is built from the
        // order code.
        if (walletOnly)
            return Context::ok(Json{{"tradeItemCode", "VW" + order->orderCode}, {"cashAmount", centsText(0)}});

        // due was computed before the wallet share was taken, so the share is subtracted here:
        // 5000 due less 2000 opens a trade for 3000.
        PayTrade trade = orders.openTrade(order->cashierType, order->orderId, channel, due - *wallet);
        Json data{{"tradeItemCode", trade.tradeItemCode}, {"cashAmount", centsText(trade.cashCents)}};
        if (payStartsWith(channel, "ZFB")) data["notifyUrl"] = ctx.server.baseUrl() + "/pay/walletNotify.action";
        if (payStartsWith(channel, "ZGYL")) data["prepayNo"] = trade.prepayNo;
        // The nonce and time are kept in variables because the signature must cover the same texts
        // the client receives. The app id is signed but not sent back; the payment route expects
        // the client to supply it.
        if (payStartsWith(channel, "WX")) {
            std::string nonce = randomHex(16);
            std::string stamp = std::to_string(static_cast<long long>(ctx.server.now()));
            data["partnerId"] = cfg->wechatPartner;
            data["prepayId"] = trade.prepayNo;
            data["nonceString"] = nonce;
            data["packageValue"] = "Sign=WXPay";
            data["timestamp"] = stamp;
            data["sign"] = wechatSign(*cfg, ctx.server.setting("wechatAppId"), nonce, "Sign=WXPay", cfg->wechatPartner,
                                      trade.prepayNo, stamp);
        }
        return Context::ok(data);
    });

    server.route("POST", "/pay/queryOrderPayStatus.action", [](const Context& ctx) -> Json {
        // No business type is read here, so the order is looked up by its id alone.
        auto order = ctx.server.ledger().find(ctx.dataField("orderId"));
        std::string code = ctx.dataField("orderCode");
        if (!order || (!code.empty() && order->orderCode != code)) return refuse("300", "订单不存在");
        if (auto refusal = payOwnerRefusal(ctx, *order)) return *refusal;
        Json data{
            {"orderId", order->orderId}, {"orderCode", order->orderCode}, {"payStatus", payStatusCode(order->status)}};
        // What a cashier needs before offering the order: what is still due, or why it closed.
        if (order->status == PayStatus::Unpaid) data["dueAmount"] = centsText(order->dueCents());
        if (order->status == PayStatus::Closed) data["closeReason"] = closedText(*order);
        return Context::ok(data);
    });
}

void registerBalanceRoutes(Server& server) {
    // Without a member there is no balance (an order placed before sign-in still reaches the cashier).
    server.route("POST", "/user/queryUserCashAccountInfo.action", [](const Context& ctx) -> Json {
        Json list = Json::array();
        std::string currency = ctx.dataField("currencyTypeCode");
        // An empty currency asks for whatever there is. With no member or another currency the
        // answer is still a success, with an empty list.
        if (!ctx.userId.empty() && (currency.empty() || currency == "01")) {
            std::int64_t cents = walletCents(ctx.server, ctx.userId);
            list.push_back(Json{{"currencyTypeCode", "01"},
                                {"balance", centsText(cents)},
                                {"canExtractBalance", centsText(cents)},
                                {"noExtractBalance", centsText(0)}});
        }
        return Context::ok(Json{{"balanceList", list}});
    });

    server.route("POST", "/user/queryUserVirtualAccountInfo.action", [](const Context& ctx) -> Json {
        Json list = Json::array();
        std::string type = ctx.dataField("accountType");
        if (!ctx.userId.empty() && ctx.member && (type.empty() || type == "100")) {
            // Coupons are written as a plain whole number, unlike the wallet balance, which goes
            // through centsText.
            std::string points = std::to_string(ctx.server.ledger().coupons(ctx.userId));
            list.push_back(Json{{"balanceId", "VB" + ctx.userId},
                                {"accountType", "100"},
                                {"accountTypeName", "现金券"},
                                {"balance", points},
                                {"accountId", "VA" + ctx.userId}});
        }
        return Context::ok(Json{{"balanceList", list}});
    });
}

// Both routes answer in a shape of their own, with a numeric status, and turn any owner refusal
// into a missing order.
void registerRecheckRoutes(Server& server) {
    // The mall portal's check after a payment: "data" is empty text only for a paid order.
    server.route(
        "POST", "/mall/v2/api/order/multiple_order_detail",
        [](const Context& ctx) -> Json {
            // Searching within the mall's type keeps another business's order with the same id
            // from matching.
            auto order = ctx.server.ledger().find(cashier::kMall, ctx.field("order_id"));
            if (!order || payOwnerRefusal(ctx, *order))
                return Json{{"status", 300}, {"code", 300}, {"msg", "订单不存在"}};
            if (order->status == PayStatus::Paid) return Json{{"status", 200}, {"code", 0}, {"data", ""}};
            std::string why = order->status == PayStatus::Closed ? closedText(*order) : "订单尚未支付";
            // Status and code are those of a success here too; only data and error_msg tell the
            // client that the order is not paid.
            return Json{{"status", 200}, {"code", 0}, {"data", "invalid"}, {"error_msg", why}};
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/flower/v2/api/orders/GetOrderInfoWithProducts",
        [](const Context& ctx) -> Json {
            auto order = ctx.server.ledger().find(cashier::kFlower, ctx.field("OrderNo"));
            if (!order || payOwnerRefusal(ctx, *order)) return Json{{"status", 300}, {"msg", "订单不存在"}};
            return Json{
                {"status", 200},
                {"data", Json::array({Json{{"orderId", order->orderId},
                                           {"orderCode", order->orderCode},
                                           {"status", std::to_string(flowerStatusOf(order->status))},
                                           {"orderTotalAmount", centsText(order->amountCents)},
                                           // What is still to pay while it awaits payment, as
                                           // the flower order list says it.
                                           {"orderCash", centsText(order->status == PayStatus::Unpaid
                                                                       ? std::max<std::int64_t>(0, order->dueCents())
                                                                       : 0)}}})}};
        },
        RouteOptions::memberOnly());
}

// What the outside services' own servers do when a member pays in their app or control.
void registerProcessorRoutes(Server& server, OnFirstUse<PayConfig> cfg) {
    // The request is judged by its signature first, then by merchant and service, then against the
    // trade in the ledger. Fields are parsed only after the signature has been verified over them.
    server.route(
        "POST", "/sandbox/wallet/pay",
        [cfg](const Context& ctx) -> Json {
            std::string signedText = ctx.field("orderString");
            // The last occurrence is taken, so everything before it belongs to the signed content.
            size_t at = signedText.rfind("&sign=\"");
            const std::string tail = "\"&sign_type=\"RSA\"";
            // The 7 is the length of the marker searched for above. This bound also keeps the
            // unsigned subtraction that cuts out the signature from wrapping around.
            if (at == std::string::npos || signedText.size() < at + 7 + tail.size() ||
                signedText.compare(signedText.size() - tail.size(), tail.size(), tail) != 0)
                return walletAnswer("4000", "订单签名缺失");
            std::string content = signedText.substr(0, at);
            // With the marker at 200, a signature of 172 characters and a tail of 17, the size is
            // 396, and 396 - 17 - 200 - 7 gives back 172.
            std::string sign = signedText.substr(at + 7, signedText.size() - tail.size() - at - 7);
            std::string raw;
            // The signature is unescaped and then base64-decoded, while content is verified
            // exactly as received; decoding it first would change the signed bytes.
            if (!base64Decode(percentDecode(sign, false), raw) || cfg->publicKeyPem.empty() ||
                !rsaSha1Verify(content, raw, cfg->publicKeyPem))
                return walletAnswer("4000", "订单签名验证失败");
            auto pairs = walletOrderPairs(content);
            if (!pairs) return walletAnswer("4000", "订单信息格式有误");
            // An absent key reads as empty text, which fails the fixed comparisons below.
            auto get = [&pairs](const char* key) {
                auto it = pairs->find(key);
                return it == pairs->end() ? std::string() : it->second;
            };
            if (get("partner") != ctx.server.setting("alipayPartner") ||
                get("seller_id") != ctx.server.setting("alipaySeller"))
                return walletAnswer("4000", "商户信息有误");
            if (get("service") != "mobile.securitypay.pay" || get("payment_type") != "1" ||
                get("_input_charset") != "utf-8")
                return walletAnswer("4000", "订单参数有误");
            auto trade = ctx.server.ledger().trade(get("out_trade_no"));
            // A trade opened for another channel cannot be settled through this route, even with a
            // valid number.
            if (!trade || !payStartsWith(trade->channelCode, "ZFB")) return walletAnswer("4000", "交易不存在");
            auto fee = centsOfText(get("total_fee"));
            // Compared with the trade's cash part, not the order total: an order of 50.00 with
            // 20.00 from the wallet needs a total_fee of 30.00.
            if (!fee || *fee != trade->cashCents) return walletAnswer("4000", "订单金额有误");
            std::string refusal = settleTrade(ctx, trade->tradeItemCode,
                                              [](const std::string& why) { return walletAnswer("4000", why); });
            if (!refusal.empty()) return walletAnswer("4000", refusal);
            // The signed content is returned unchanged, with the success mark appended.
            return walletAnswer("9000", "", content + "&success=\"true\"");
        },
        RouteOptions::open());

    server.route(
        "POST", "/sandbox/bankcard/pay",
        [](const Context& ctx) -> Json {
            auto trade = ctx.server.ledger().tradeByPrepayNo(ctx.field("tn"));
            if (!trade || !payStartsWith(trade->channelCode, "ZGYL") || ctx.field("mode") != "00")
                return Json{{"result", "fail"}, {"memo", "交易流水号无效"}};
            // Serves both refusal paths of settleTrade, so a thrown refusal and a returned one
            // have the same shape.
            auto fail = [](const std::string& why) { return Json{{"result", "fail"}, {"memo", why}}; };
            std::string refusal = settleTrade(ctx, trade->tradeItemCode, fail);
            if (!refusal.empty()) return fail(refusal);
            return Json{{"result", "success"}};
        },
        RouteOptions::open());

    server.route(
        "POST", "/sandbox/wechatpay/pay",
        [cfg](const Context& ctx) -> Json {
            auto trade = ctx.server.ledger().tradeByPrepayNo(ctx.field("prepayId"));
            // Recomputed from the request's own fields, so it matches what payConfirm signed only
            // if the client passed each value on unaltered.
            std::string expected = wechatSign(*cfg, ctx.field("appId"), ctx.field("nonceStr"), ctx.field("package"),
                                              ctx.field("partnerId"), ctx.field("prepayId"), ctx.field("timeStamp"));
            // Judged before the trade found above is looked at, so a wrong signature gets the same
            // answer whether or not the prepay id exists.
            if (ctx.field("appId") != ctx.server.setting("wechatAppId") || !sameSecret(expected, ctx.field("sign")))
                return Json{{"errCode", "-1"}, {"errStr", "签名错误"}};
            if (!trade || !payStartsWith(trade->channelCode, "WX"))
                return Json{{"errCode", "-1"}, {"errStr", "预支付交易不存在"}};
            auto fail = [](const std::string& why) { return Json{{"errCode", "-1"}, {"errStr", why}}; };
            std::string refusal = settleTrade(ctx, trade->tradeItemCode, fail);
            if (!refusal.empty()) return fail(refusal);
            return Json{{"errCode", "0"}};
        },
        RouteOptions::open());

    // What the bank-card service gave back to the card of a transaction (refunds of its order).
    server.route(
        "POST", "/sandbox/bankcard/refunds",
        [](const Context& ctx) -> Json {
            auto trade = ctx.server.ledger().tradeByPrepayNo(ctx.field("tn"));
            // Empty text marks an unknown transaction, as distinct from a refunded amount of 0.00.
            if (!trade || !payStartsWith(trade->channelCode, "ZGYL")) return Json{{"refunded", ""}};
            return Json{{"refunded", centsText(ctx.server.ledger().refundedThrough(trade->tradeItemCode))}};
        },
        RouteOptions::open());

    // What the bank-card control and WeChat show before the member pays: the transaction's amount.
    struct Quote {
        const char *path, *field, *channel;
    };
    // Each handler copies its row, since the list lives only as long as the loop; the pointers in
    // it refer to literals and stay valid.
    for (const Quote& q :
         {Quote{"/sandbox/bankcard/quote", "tn", "ZGYL"}, Quote{"/sandbox/wechatpay/quote", "prepayId", "WX"}}) {
        server.route(
            "POST", q.path,
            [q](const Context& ctx) -> Json {
                auto trade = ctx.server.ledger().tradeByPrepayNo(ctx.field(q.field));
                if (!trade || !payStartsWith(trade->channelCode, q.channel)) return Json{{"amount", ""}};
                // This is the cash part, after any wallet share, and the same amount the wallet
                // route checks against.
                return Json{{"amount", centsText(trade->cashCents)}};
            },
            RouteOptions::open());
    }

    // The wallet service's notification; the sandbox settles when the member pays, so this
    // only acknowledges.
    server.route(
        "POST", "/pay/walletNotify.action", [](const Context&) { return Reply::text("success"); },
        RouteOptions::open());
}

}  // namespace

// One flight or hotel order, by the business type of the request.
Json travelOrderDetail(const Context& ctx) {
    auto& orders = ctx.server.ledger();
    std::string type = ctx.field("businessType");
    std::optional<PayableOrder> order;
    if (type == "02") {
        // The field may hold either a code or an id, so the code is tried first. Both searches
        // span the cashier types, hence the check that drops anything but type 2 afterwards.
        order = orders.findByCode(ctx.field("orderCode"));
        if (!order) order = orders.find(ctx.field("orderCode"));
        if (order && order->cashierType != 2) order.reset();
    } else if (type == "03") {
        order = orders.find(cashier::kHotel, ctx.field("orderId"));
    } else {
        return refuse("300", "业务类型不正确");
    }
    if (!order || payOwnerRefusal(ctx, *order)) return refuse("300", "订单不存在");
    int status = type == "02" ? flightStatusOf(order->status) : hotelStatusOf(order->status);
    return Context::ok(Json{{"orderId", order->orderId},
                            {"orderCode", order->orderCode},
                            {"status", std::to_string(status)},
                            {"orderTotalAmount", centsText(order->amountCents)}});
}

// Reads unsigned decimal text into cents without floating point. "12.5" gives 1250, ".5" gives 50,
// "5." gives 500 and "12.300" gives 1230; "12.345", "-1", "1,000" and empty text give nothing.
// Blanks are allowed only at the ends.
std::optional<std::int64_t> centsOfText(const std::string& text) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    std::int64_t whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool any = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        whole = whole * 10 + (text[i++] - '0');
        // Tested after each digit, so neither the next step's multiplication by ten nor the final
        // one by a hundred can overflow 64 bits.
        if (whole > 10000000000000LL) return std::nullopt;
        any = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            int d = text[i++] - '0';
            // Digits past the second must be zero, so an amount is never rounded.
            if (fractionDigits < 2)
                fraction = fraction * 10 + d;
            else if (d != 0)
                return std::nullopt;
            ++fractionDigits;
            any = true;
        }
    }
    // Leftover characters, or no digit at all as in ".", make the text no amount.
    if (i != n || !any) return std::nullopt;
    // One digit means tenths: the 5 of "12.5" becomes 50 cents.
    if (fractionDigits == 1) fraction *= 10;
    if (fractionDigits == 0) fraction = 0;
    return whole * 100 + fraction;
}

// Business "mall" with id "7" gives "order-gift:mall:7"; the business part keeps equal ids of
// different businesses apart.
std::string orderGiftKey(const char* business, const std::string& idOrCode) {
    return std::string("order-gift:") + business + ":" + idOrCode;
}

// The sign is written separately because dividing drops it for small amounts: -5 gives "-0.05",
// where -5 / 100 alone would print 0. 1230 gives "12.30".
std::string centsText(std::int64_t cents) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(cents) / 100), static_cast<long long>(std::llabs(cents) % 100));
    return buf;
}

// Names the payWays entry whose channels a cashier type may use. An unknown type gives empty text.
std::string payWayBusinessType(int cashierType) {
    switch (cashierType) {
        case 1:
            return "01";
        case 2:
        case 5:
        case 6:
        case 7:
            return "02";
        case 3:
            return "04";
        case 4:
            return "03";
        case 8:
            return "08";
        case 9:
            return "22";
        default:
            return {};
    }
}

// Names the business type a confirmation must carry for a cashier type. Types 5 to 7 go with type
// 1 here but with type 2 in payWayBusinessType, so the two tables cannot be merged.
std::string confirmBusinessType(int cashierType) {
    switch (cashierType) {
        case 1:
        case 5:
        case 6:
        case 7:
            return "01";
        case 2:
            return "02";
        case 3:
            return "04";
        case 4:
            return "03";
        case 8:
            return "08";
        case 9:
            return "22";
        default:
            return {};
    }
}

std::int64_t walletCents(Server& server, const std::string& userId) { return server.ledger().wallet(userId); }

void setWalletCents(Server& server, const std::string& userId, std::int64_t cents) {
    server.ledger().setWallet(userId, cents);
}

void creditWallet(Server& server, const std::string& userId, std::int64_t cents) {
    server.ledger().moveWallet(userId, cents);
}

void registerPaymentRoutes(Server& server) {
    // The directory is copied into the reader, which therefore does not depend on the server
    // object when it runs.
    OnFirstUse cfg([dir = server.dataDir()] {
        PayConfig read;
        Json data = payReadJson(dir / "payment.json");
        // If the file is absent or malformed, payWays stays empty and payConfirm refuses every
        // channel except vtr_wallet.
        if (data.is_object()) {
            read.payWays = data.value("payWays", Json::object());
            read.wechatKey = data.value("wechatPayKey", std::string());
            read.wechatPartner = data.value("wechatPartnerId", std::string());
        }
        read.publicKeyPem = payReadText(dir / "merchant-public.pem");
        return read;
    });
    // The same configuration goes to the routes that sign and to those that verify, which must
    // agree on the WeChat key.
    registerPayWayRoutes(server, cfg);
    registerBalanceRoutes(server);
    registerRecheckRoutes(server);
    registerProcessorRoutes(server, cfg);
}

}  // namespace sandbox
