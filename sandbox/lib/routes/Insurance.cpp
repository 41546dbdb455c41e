#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/MemberRenewal.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

#include <cstdio>

namespace sandbox {

namespace {

constexpr int kRenewalCashierType = 7;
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

void renewalPaid(Server& server, const PayableOrder& paid) {
    Json order;
    server.withState([&](Json& root) {
        for (auto& o : acct::accountState(root)["orders"])
            if (o.value("orderId", std::string()) == paid.orderId) {
                o["status"] = "paid";
                order = o;
            }
        return 0;
    });
    if (!order.is_object()) return;
    auto record = server.members().record(paid.memberId);
    if (!record) return;
    Json policy = record->value("policy", Json::object());
    if (!policy.is_object()) policy = Json::object();
    std::time_t now = static_cast<std::time_t>(server.now()) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&now, &tm);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
    std::string end = policy.value("expiredDay", std::string());
    policy["expiredDay"] = renewalYearLater(end > std::string(today) ? end : std::string(today), today);
    policy["insuranceTypeCode"] = order.value("policyType", std::string());
    policy["insuranceTypeName"] = order.value("policyName", std::string());
    policy["renewal"] = "1";
    (*record)["policy"] = policy;
    server.members().put(std::move(*record));
}

// Places the renewal order; the price is the member's own renewal fee, never one the app names.
Reply placeRenewal(const Context& ctx, const std::string& policyType, bool insured, Json extra) {
    if (!ctx.member || ctx.member->value("userLevel", std::string("0")) == "0")
        return acct::refuse("300", "您还不是正式会员，无法续费");
    Json placed;
    Json reply = ctx.server.withState([&](Json& root) -> Json {
        std::optional<Json> type = renewalTypeOf(root, *ctx.member, policyType);
        if (insured && !type) return acct::refuse("300", "请选择保险类型");
        Json& s = acct::accountState(root);
        Json& next = s["nextOrder"];
        if (!next.is_number_integer()) next = 1;
        int n = next.get<int>();
        next = n + 1;
        char code[32];
        std::snprintf(code, sizeof code, "XF20261213%04d", n);
        const Json& policy = ctx.member->value("policy", Json::object());
        std::string fee = policy.is_object() ? policy.value("renewalFee", std::string()) : std::string();
        if (!centsOfText(fee)) fee = kRenewalDefaultFee;
        Json order{{"orderId", std::to_string(800000 + n)},
                   {"orderCode", code},
                   {"orderActualAmount", fee},
                   {"userId", ctx.userId},
                   {"kind", "renewal"},
                   {"policyType", type ? type->value("insuranceTypeCode", std::string()) : std::string()},
                   {"policyName", type ? type->value("insuranceTypeName", std::string()) : std::string()}};
        for (auto& [k, v] : extra.items()) order[k] = v;
        s["orders"].push_back(order);
        placed = order;
        return Context::ok(Json{{"orderId", order["orderId"]},
                                {"orderCode", code},
                                {"orderActualAmount", fee},
                                {"order_id", order["orderId"]},
                                {"order_no", code},
                                {"order_name", "会员续费"},
                                {"pay_total", fee}});
    });
    if (placed.is_object()) {
        PayableOrder payable;
        payable.memberId = ctx.userId;
        payable.cashierType = kRenewalCashierType;
        payable.orderId = placed.value("orderId", std::string());
        payable.orderCode = placed.value("orderCode", std::string());
        payable.amountCents = centsOfText(placed.value("orderActualAmount", std::string())).value_or(0);
        Server& server = ctx.server;
        server.ledger().add(payable, [&server](const PayableOrder& paid) { renewalPaid(server, paid); });
    }
    return reply;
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
            std::string body = "<html><head><title>保险条款</title></head><body>";
            if (types.is_array())
                for (const auto& t : types) body += t.value("insuranceProvision", std::string());
            body += "</body></html>";
            return Reply::text(body, "text/html; charset=UTF-8");
        },
        RouteOptions::open());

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
