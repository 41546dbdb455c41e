#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/MemberRenewal.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

#include <cstdio>

namespace sandbox {

namespace {

constexpr const char* kRenewalDefaultFee = "100.00";

// A gift-insurance type of the stock, or the member's own current one (renewed as it is).
std::optional<Json> renewalTypeOf(Json& root, const Json& member, const std::string& code) {
    const Json& types = acct::accountState(root)["insuranceTypes"];
    if (types.is_array())
        for (const auto& t : types)
            if (t.value("insuranceTypeCode", std::string()) == code) return t;
    const Json& policy = member.value("policy", Json::object());
    if (policy.is_object() && !code.empty() && policy.value("insuranceTypeCode", std::string()) == code)
        return Json{{"insuranceTypeCode", code}, {"insuranceTypeName", policy.value("insuranceTypeName", "")}};
    return std::nullopt;
}

// "yyyy-MM-dd" a year later; a policy without a readable end runs a year from the given day.
std::string renewalYearLater(const std::string& day, const std::string& fallback) {
    const std::string& from = day.size() == 10 ? day : fallback;
    int year = std::atoi(from.substr(0, 4).c_str());
    if (year <= 0) return fallback;
    char out[16];
    std::snprintf(out, sizeof out, "%04d%s", year + 1, from.substr(4).c_str());
    return out;
}

// Runs inside the payment's request: the policy and the order's status commit with the payment or
// not at all. An order that reads paid already (its payment marked again) renews nothing; one the
// club does not keep refuses the payment.
void renewalPaid(Server& server, const PayableOrder& paid) {
    AccountRows& rows = server.accountRows();
    const std::optional<Json> order = rows.order(paid.orderId);
    if (!order) throw paidOrderUnknown();
    if (order->value("status", std::string()) == "paid") return;
    auto markPaid = [&] { rows.setOrderStatus(paid.orderId, "paid"); };
    auto record = server.members().record(paid.memberId);
    if (!record) return markPaid();
    Json policy = record->value("policy", Json::object());
    if (!policy.is_object()) policy = Json::object();
    std::time_t now = static_cast<std::time_t>(server.now()) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&now, &tm);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
    std::string end = policy.value("expiredDay", std::string());
    policy["expiredDay"] = renewalYearLater(end > std::string(today) ? end : std::string(today), today);
    policy["insuranceTypeCode"] = order->value("policyType", std::string());
    policy["insuranceTypeName"] = order->value("policyName", std::string());
    policy["renewal"] = "1";
    (*record)["policy"] = policy;
    server.members().put(std::move(*record));
    markPaid();
}

// A whole number of coupons as a policy states it, else 0.
std::int64_t renewalCoupons(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(text);
}

// Places the renewal order; the price (money and cash coupons) is the member's own renewal price,
// never one the app names. The coupons are held as the order is placed.
Reply placeRenewal(const Context& ctx, const std::string& policyType, bool insured, Json extra) {
    if (!ctx.member || ctx.member->value("userLevel", std::string("0")) == "0")
        return acct::refuse("300", "您还不是正式会员，无法续费");
    std::optional<Json> type =
        ctx.server.withState([&](Json& root) { return renewalTypeOf(root, *ctx.member, policyType); });
    if (insured && !type) return acct::refuse("300", "请选择保险类型");
    if (!ctx.firstSubmission()) return acct::refuse("300", "订单已提交，请勿重复提交");
    const Json& policy = ctx.member->value("policy", Json::object());
    std::string fee = policy.is_object() ? policy.value("renewalFee", std::string()) : std::string();
    if (!centsOfText(fee)) fee = kRenewalDefaultFee;
    const std::int64_t coupons =
        renewalCoupons(policy.is_object() ? policy.value("points", std::string()) : std::string());

    Ledger& ledger = ctx.server.ledger();
    // A new renewal replaces the member's earlier one still awaiting payment, which gives back what it
    // took and reads closed in the club's record too.
    for (const auto& earlier : ledger.ordersOf(ctx.userId, cashier::kRenewal))
        if (earlier.status == PayStatus::Unpaid &&
            ledger.close(cashier::kRenewal, earlier.orderId, CloseReason::Replaced))
            acct::memberOrderClosed(ctx.server, earlier);
    PayableOrder payable;
    payable.memberId = ctx.userId;
    payable.cashierType = cashier::kRenewal;
    payable.orderId = std::to_string(ledger.nextOrderNumber());
    payable.orderCode = "XF" + payable.orderId;
    payable.amountCents = centsOfText(fee).value_or(0);
    payable.points = coupons;

    Json order{{"orderId", payable.orderId},
               {"orderCode", payable.orderCode},
               {"orderActualAmount", fee},
               {"points", std::to_string(coupons)},
               {"userId", ctx.userId},
               {"kind", "renewal"},
               {"policyType", type ? type->value("insuranceTypeCode", std::string()) : std::string()},
               {"policyName", type ? type->value("insuranceTypeName", std::string()) : std::string()}};
    for (auto& [k, v] : extra.items()) order[k] = v;
    // Kept before it is payable, so a payment always finds what it renews.
    ctx.server.accountRows().addOrder(order);
    // Short: the earlier renewal closed above, the number and the order kept go back with the refusal.
    if (!ledger.addHoldingCoupons(payable, coupons)) throw Refusal{acct::refuse("300", "您的现金券不足")};
    return Context::ok(Json{{"orderId", payable.orderId},
                            {"orderCode", payable.orderCode},
                            {"orderName", "会员续费"},
                            {"orderActualAmount", fee},
                            {"orderTotalAmount", fee}});
}

}  // namespace

Reply memberRenewal(const Context& ctx) {
    bool insured = ctx.field("isBuyPolicy") == "1";
    if (insured) {
        if (ctx.field("realName").empty() || ctx.field("certificateNumber").empty())
            return acct::refuse("300", "投保需要真实姓名和证件号码");
        std::string sex = ctx.field("sex");
        if (sex != "1" && sex != "0") return acct::refuse("300", "性别不正确");
    }
    return placeRenewal(
        ctx, ctx.field("policyType"), insured,
        Json{{"realName", ctx.field("realName")}, {"certificateNumber", ctx.field("certificateNumber")}});
}

void registerInsuranceRoutes(Server& server) {
    // A paid renewal renews, also one placed before a restart: the hook is the type's, not the order's.
    server.ledger().onPaid(cashier::kRenewal, [&server](const PayableOrder& paid) { renewalPaid(server, paid); });
    // A renewal left unpaid gives back its coupons: the app has no way to cancel it.
    server.ledger().closeUnpaidAfter(
        cashier::kRenewal, static_cast<double>(server.limit("renewalUnpaidCloseMinutes", 120)) * 60,
        [&server](const PayableOrder& closed) { acct::memberOrderClosed(server, closed); });
    // The stock has one list for every application, so "applicationType" picks nothing.
    server.route("POST", "/insurance/getInsuranceTypeList.action", [](const Context& ctx) {
        Json types = ctx.server.withState([](Json& root) {
            const Json& list = acct::accountState(root)["insuranceTypes"];
            return list.is_array() ? list : Json::array();
        });
        return Context::ok(std::move(types));
    });

    // The portal's terms page the type-5 web link points at.
    server.route(
        "GET", "/pages/insurance.html",
        [](const Context& ctx) {
            Json types = ctx.server.withState([](Json& root) { return acct::accountState(root)["insuranceTypes"]; });
            if (!types.is_array()) types = Json::array();
            // "type" names one type's terms; without a known one the page holds them all.
            const std::string* asked = ctx.request.queryField("type");
            Json shown = Json::array();
            for (const auto& t : types)
                if (asked && t.value("insuranceTypeCode", std::string()) == *asked) shown.push_back(t);
            if (shown.empty()) shown = types;
            std::string body = "<html><head><title>保险条款</title></head><body>";
            for (const auto& t : shown) body += t.value("insuranceProvision", std::string());
            body += "</body></html>";
            return Reply::text(body, "text/html; charset=UTF-8");
        },
        RouteOptions::webPage());

    // The renewal order of the older client: the member comes from the token and the price from the
    // member's policy; a "price" or "userId" the client sends changes neither.
    server.route(
        "POST", "/order/card_upgrade.action",
        [](const Context& ctx) -> Reply {
            return placeRenewal(ctx, ctx.field("policyType"), ctx.field("hasPolicy") == "1",
                                Json{{"userName", ctx.field("userName")}});
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
