/*
 * Carries a car insurance order from the session's last quotation to payment, and plays both the
 * club and the insurer's cash desk. An order is stored in status "10", may have a text-message
 * code sent and checked, gets a pay token with its payment address, and is turned to "30" by
 * payOrder, which also credits its coupons. The handlers share one CarOrderDesk with the order
 * store, the session lookup and two locks; seedMu is released before payMu is taken, so the two
 * never nest. Paths that other business types may use as well go through routeCarBusiness.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/insurance/CarInsuranceOrders.h"
#include "sandbox/lib/routes/Routes.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace sandbox {

namespace {

constexpr const char* kCarInsuranceBusiness = "06";
// In seconds, and the same five minutes the text message promises, so change both together. A code
// exactly 300 seconds old still passes.
constexpr double kCheckCodeLifetime = 300;
constexpr double kCheckCodeResendAfter = 60;
constexpr std::int64_t kSeededUnpaid = 25, kSeededPaid = 45;

Json ciOrderFail(const std::string& message) { return Context::fail("300", message); }

// A missing key and a value of another type both give an empty text, so callers need one test,
// empty, for absent, mistyped and blank fields alike.
std::string ciText(const Json& v, const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The insurer's side of the orders: opened on first use.
struct CarOrderDesk {
    Server& server;
    CarSessionFinder findSession;
    std::once_flag once;
    std::unique_ptr<CarInsuranceOrders> orders;
    // Held for the whole of seedHistory: a second request waits until all the orders are added,
    // and then finds the mark.
    std::mutex seedMu;

    // Every read-change-write of an order: it is paid, and its coupons given, once.
    std::mutex payMu;

    CarOrderDesk(Server& s, CarSessionFinder f) : server(s), findSession(std::move(f)) {}
    CarInsuranceOrders& get() {
        // The first caller opens the store and call_once makes the others wait for it. If opening
        // throws, the flag stays unset and the next call tries again.
        std::call_once(once, [this] { orders = std::make_unique<CarInsuranceOrders>(server.stateDatabase()); });
        return *orders;
    }
    // The coupons a paid order earned, once per order whatever asks again.
    void creditEarned(const Json& order) {
        const std::string points = ciText(order, "points");
        // At most nine digits pass, so std::stoll meets no stray character and cannot overflow:
        // "332" credits 332, while "", "-5" and the ten digits of "1000000000" credit nothing and
        // the payment goes on.
        if (points.empty() || points.size() >= 10 || points.find_first_not_of("0123456789") != std::string::npos)
            return;
        // Named by the order number the member's policy list shows; kept once by the order's id.
        const std::string id = ciText(order, "orderId"), code = ciText(order, "orderCode");
        // The key is built from the order's id alone, so a repeated call for one order carries the
        // same key and can be recognised as a repeat.
        server.ledger().creditCouponsOnce(ciText(order, "memberId"), std::stoll(points), "car-insurance:" + id,
                                          MoveNote{"车险", "车险订单赠送现金券 " + code, code});
    }

    // The fixture's first member finds a history of orders, enough to page through, the first time
    // the list or a pay address is asked, whatever he did before: an order of his own bought first
    // too. Marked made in the file with the orders, in one commit: a history made in a request that
    // was rolled back is made again by the next, and a restart makes none.
    void seedHistory(const Context& ctx) {
        if (ctx.userId != "100861") return;
        std::lock_guard lock(seedMu);
        CarInsuranceOrders& all = get();
        if (!all.markSeeded(ctx.userId)) return;
        // A folder an earlier version kept holds the history without the mark.
        if (all.ofSession(ctx.userId, "CIH000000")) return;
        static const char* const kPlates[] = {"粤B12345", "粤B8M2Q6", "粤A66H88", "京N5U107", "沪C2E390"};
        static const char* const kProducts[] = {"大众热门", "经济实惠", "自由选择"};
        double now = ctx.server.now();
        // i runs from 0 to 69: 0 to 44 are paid, 45 to 69 await payment.
        for (std::int64_t i = 0; i < kSeededPaid + kSeededUnpaid; ++i) {
            bool paid = i < kSeededPaid;
            char amount[32], session[32];
            // The cents need the padding of %02: i = 8 gives 3200 + 296 = 3496 and 104 % 100 = 4,
            // written "3496.04", where a plain number would read "3496.4".
            std::snprintf(amount, sizeof amount, "%lld.%02lld", static_cast<long long>(3200 + i * 37),
                          static_cast<long long>((i * 13) % 100));
            // The first one comes out as "CIH000000", the session looked up above to recognise a
            // history already there, so the format and that text must change together.
            std::snprintf(session, sizeof session, "CIH%06lld", static_cast<long long>(i));
            Json order = {
                {"orderStatus", paid ? "30" : "10"},
                {"status", "1"},
                {"points", std::to_string(200 + i * 3)},
                {"orderTotalAmount", amount},
                {"isNeedCheckCode", "0"},
                {"sessionId", session},
                {"carInfo",
                 {{"licenseNo", kPlates[i % 5]},
                  {"firstRegisterDate", "2021-05-16"},
                  {"engineNo", "EA211" + std::to_string(300000 + i)},
                  {"vehicleModelName", "大众朗逸 1.6L 自动 舒适版 2014款"}}},
                {"insuranceInfo", {{"productTypeName", kProducts[i % 3]}, {"totalPremium", amount}}},
                {"insuredInfo", {{"name", "张伟"}, {"idCardNo", "440304198503123214"}, {"mobilephone", "13800138000"}}},
                {"expandedResponse", {{"sessionId", session}}}};
            // Each order is dated a day after the one before: i = 0 lies 70 days back, i = 69 one
            // day, which makes the unpaid ones the newest. Seeding calls creditEarned for none of
            // them.
            all.add(ctx.userId, std::move(order), now - 86400.0 * static_cast<double>(kSeededPaid + kSeededUnpaid - i));
        }
    }
};

// Every person the order names must be whole.
std::optional<std::string> personError(const Json& person, const char* who) {
    // The first failing test decides the message, with who set into it: a missing name for "被保人"
    // gives "请输入被保人姓名". Null is refused here too, which lets addOrder read both persons by key
    // afterwards.
    if (!person.is_object()) return std::string("请填写") + who + "信息";
    if (ciText(person, "name").empty()) return std::string("请输入") + who + "姓名";
    if (ciText(person, "idCardNo").size() != 18) return std::string("请输入正确的") + who + "身份证号";
    if (ciText(person, "mobilephone").size() != 11) return std::string("请输入正确的") + who + "手机号码";
    return std::nullopt;
}

std::string payPage(const Json& order, const std::string& token, const std::string& base) {
    // The order is const, so [] cannot add a missing key: insuranceInfo has to be there, and
    // addOrder and seedHistory both write it.
    std::string product = order["insuranceInfo"].value("productTypeName", std::string());
    return "<html><head><title>保险公司收银台</title></head><body><h3>保险公司收银台</h3><p>订单号：" +
           ciText(order, "orderCode") + "</p><p>产品：" + product + "</p><p>应付金额：" +
           ciText(order, "orderTotalAmount") + "元</p><p><a href=\"" + base + "/pay/confirm?token=" + token +
           "\">确认支付</a></p></body></html>";
}

// The insurer records the payment and reports it back to the club: the order is paid and the
// member earns the cash coupons the order promised. Why not, else.
std::optional<std::string> payOrder(CarOrderDesk& desk, const std::function<std::optional<Json>()>& find) {
    // The lookup comes in as a function so that it runs under the lock. Of two confirmations
    // arriving together, the second reads the order after the first has saved it, and is refused
    // instead of crediting again.
    std::lock_guard lock(desk.payMu);
    std::optional<Json> order = find();
    if (!order) return std::string("支付链接已失效");
    if (ciText(*order, "orderStatus") != "10") return std::string("订单已支付");
    (*order)["orderStatus"] = "30";
    (*order)["payToken"] = "";
    (*order)["couponsEarned"] = true;
    desk.get().save(ciText(*order, "memberId"), *order);
    // The order and its coupons are kept in the request's one commit: both or neither.
    desk.creditEarned(*order);
    return std::nullopt;
}

// Puts a car insurance branch in front of whatever already answers POST on the path. The earlier
// route must be registered before this runs: it is looked up here once and kept inside the new
// handler, which passes other business types on to it, or refuses them if there was none.
void routeCarBusiness(Server& server, const std::string& path, Handler handler) {
    auto previous = server.routeOf("POST", path);
    server.route(
        "POST", path,
        [handler = std::move(handler), previous](const Context& ctx) -> Reply {
            if (ctx.field("businessType") == kCarInsuranceBusiness) {
                // The new route takes over the earlier one's options, which need not demand a
                // sign-in, so the car branch checks for itself. A request with a token but no
                // member is told the account is signed in elsewhere.
                if (ctx.userId.empty())
                    return Context::fail("-1", ctx.token.empty() ? "请先登录" : "您的账号已在其他设备登录");
                return handler(ctx);
            }
            if (previous) return previous->first(ctx);
            return ciOrderFail("业务类型错误");
        },
        previous ? previous->second : RouteOptions::memberOnly());
}

}  // namespace

void registerCarInsuranceOrderRoutes(Server& server, CarSessionFinder findSession) {
    // The handlers share the desk through a shared_ptr, so it lives as long as the last of them.
    // The desk keeps the server by reference, so the server must outlive it.
    auto desk = std::make_shared<CarOrderDesk>(server, std::move(findSession));
    auto insurerBase = [&server] { return server.setting("carInsurerPayBase"); };

    server.route(
        "POST", "/insurance/car/getInsuranceStatement.action",
        [](const Context&) -> Reply {
            return Context::ok(
                Json{{"insuranceStatement",
                      "投保人声明：保险人已向本人提供并详细介绍了本投保单所适用的保险条款，并对其中免除保险人责任的条款"
                      "（包括责任免除条款、免赔额、免赔率、比例赔付或给付等），以及本保险合同中付费约定和特别约定的内容"
                      "向本人作了明确说明，本人已充分理解并接受上述内容，同意以此作为订立保险合同的依据。\n\n"
                      "本人确认所填写的车辆信息、投保人及被保险人信息真实、准确、完整，如有隐瞒或不实告知，保险人有权"
                      "依法解除保险合同或不承担赔偿责任。\n\n电子保单与纸质保单具有同等法律效力，纸质保单将于付款后"
                      "三个工作日内寄至收件地址。"}});
        },
        RouteOptions::memberOnly());

    routeCarBusiness(server, "/order/addOrder.action", [desk](const Context& ctx) -> Reply {
        const Json& data = ctx.data;
        // These tests must come before the [] below: data is const, and reading an absent key
        // through a const value is undefined.
        if (!data.is_object() || !data.contains("expandedRequest") || !data["expandedRequest"].is_object())
            return ciOrderFail("订单信息不完整");
        const Json& expanded = data["expandedRequest"];
        auto session = desk->findSession(ctx.userId, ciText(expanded, "sessionId"));
        if (!session || session->lastQuote.empty()) return ciOrderFail("报价已失效，请重新填写车辆信息");
        if (auto e = personError(expanded.value("insuredInfo", Json()), "被保人")) return ciOrderFail(*e);
        if (auto e = personError(expanded.value("applicantInfo", Json()), "投保人")) return ciOrderFail(*e);
        // An absent deliverInfo becomes an empty object and fails at the first key. Keys are
        // matched exactly as spelled, the first two with a triple s.
        Json deliver = expanded.value("deliverInfo", Json::object());
        for (const char* key : {"addressseeName", "addressseeMobilephone", "addresseeProvince", "addresseeCity",
                                "addresseeDetails", "insuredAddresseeDetails", "deliveryDate"})
            if (!deliver.is_object() || ciText(deliver, key).empty()) return ciOrderFail("请填写完整的收件信息");
        // The premium is the insurer's own last quotation of the session, whatever the app says it is.
        const Json& quote = session->lastQuote;
        Cents total = quote.value("totalCents", Cents{0});
        std::string package = quote.value("package", std::string());
        static const std::pair<const char*, const char*> kPackageNames[] = {
            {"luxury", "大众热门"}, {"affordable", "经济实惠"}, {"optional", "自由选择"}};
        // A package not in the table keeps the plain "车险"; "luxury" gives "车险·大众热门".
        std::string product = "车险";
        for (const auto& [key, name] : kPackageNames)
            if (package == key) product = std::string("车险·") + name;
        Json car = expanded.value("carInfo", Json::object());
        Json order = {{"orderStatus", "10"},
                      {"status", "1"},
                      {"points", std::to_string(quote.value("points", std::int64_t{0}))},
                      {"orderTotalAmount", moneyText(total)},
                      {"isNeedCheckCode", "1"},
                      {"sessionId", session->sessionId},
                      {"ownerInfo", expanded.value("ownerInfo", Json::object())},
                      {"carInfo", car},
                      {"insuranceInfo",
                       {{"productTypeName", product},
                        {"totalPremium", moneyText(total)},
                        {"standardPremium", moneyText(quote.value("standardCents", Cents{0}))},
                        {"bizBeginDate", quote.value("bizBeginDate", std::string())},
                        {"forceBeginDate", quote.value("forceBeginDate", std::string())}}},
                      {"insuredInfo", expanded["insuredInfo"]},
                      {"applicantInfo", expanded["applicantInfo"]},
                      {"deliverInfo", deliver},
                      {"expandedResponse", {{"sessionId", session->sessionId}}}};
        // Asked after all the other checks, so a form refused for a missing field has not yet been
        // counted as submitted, and the member can correct it and send it again.
        if (!ctx.firstSubmission()) return ciOrderFail("订单已提交，请勿重复提交");
        order = desk->get().add(ctx.userId, std::move(order), ctx.server.now());
        return Context::ok(Json{{"orderList", Json::array({order})}});
    });

    server.route(
        "POST", "/insurance/car/getInsuranceCheckCode.action",
        [desk](const Context& ctx) -> Reply {
            // Held from the read to the save because the whole order is written back: a copy read
            // before a payment and saved after it would put the status back from "30" to "10".
            std::lock_guard lock(desk->payMu);
            auto order = desk->get().ofSession(ctx.userId, ctx.dataField("sessionId"));
            if (!order) return ciOrderFail("订单不存在");
            if (ciText(*order, "orderStatus") != "10") return ciOrderFail("订单已支付");
            double now = ctx.server.now();
            // An order with no code yet reads as sent at 0, so a first request passes on any clock
            // past 60. After a code sent at 1000, a new one is refused at 1059 and given at 1060.
            if (now - order->value("codeSentAt", 0.0) < kCheckCodeResendAfter)
                return ciOrderFail("验证码已发送，请稍后再试");
            // The new code replaces the old one and sets the wrong-try count back to 0, so tries
            // are counted per code.
            const std::string code = ctx.server.randomness().digits(6);
            (*order)["checkCode"] = code;
            (*order)["codeSentAt"] = now;
            (*order)["codeChecked"] = false;
            (*order)["codeWrong"] = 0;
            desk->get().save(ctx.userId, *order);
            std::string phone = (*order)["applicantInfo"].value("mobilephone", std::string());
            std::string text = std::string("【锦葵坊】您正在办理车险投保，验证码") + code + "，5分钟内有效，请勿泄露。";
            // Kept in the sandbox's one message log, as every text message it sends.
            ctx.server.accountRows().addSms(SmsEntry{0, phone, "carInsurance", code, text, now, false, 0});
            ctx.server.sentTextMessage(phone, text);
            return Context::ok();
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/insurance/car/validateInsuranceCheckCode.action",
        [desk](const Context& ctx) -> Reply {
            std::lock_guard lock(desk->payMu);
            auto order = desk->get().ofSession(ctx.userId, ctx.dataField("sessionId"));
            if (!order) return ciOrderFail("订单不存在");
            std::string code = ciText(*order, "checkCode");
            if (code.empty()) return ciOrderFail("请先获取验证码");
            // Six digits are guessed in a million tries, not in a handful: as sign-in codes.
            const std::int64_t wrong = order->value("codeWrong", std::int64_t{0});
            // Tested before the code is compared: with a limit of 5, tries at counts 0 to 4 are
            // compared, the fifth wrong one makes it 5, and from then on even the right code is
            // refused until a new one is sent.
            if (wrong >= ctx.server.limit("smsWrongCodeLimit", 5)) return ciOrderFail("验证码错误次数过多，请重新获取");
            if (ctx.server.now() - order->value("codeSentAt", 0.0) > kCheckCodeLifetime)
                return ciOrderFail("验证码已过期，请重新获取");
            if (ctx.dataField("checkCode") != code) {
                (*order)["codeWrong"] = wrong + 1;
                desk->get().save(ctx.userId, *order);
                return ciOrderFail("验证码错误");
            }
            (*order)["codeChecked"] = true;
            desk->get().save(ctx.userId, *order);
            return Context::ok();
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/insurance/car/getInsurancePaymentUrl.action",
        [desk, insurerBase](const Context& ctx) -> Reply {
            desk->seedHistory(ctx);
            // The order the page shows, by its policy number: a session may hold several orders.
            std::lock_guard lock(desk->payMu);
            const std::string policyNo = ctx.dataField("bizPolicyNo");
            auto order = policyNo.empty() ? desk->get().ofSession(ctx.userId, ctx.dataField("sessionId"))
                                          : desk->get().ofPolicy(ctx.userId, policyNo);
            if (!order) return ciOrderFail("订单不存在");
            if (ciText(*order, "orderStatus") != "10") return ciOrderFail("订单已支付");
            // No fresh check code: the list's pay button reaches this address straight from the
            // order awaiting payment, whose code was asked for when it was placed, if ever.
            const std::string token = ctx.server.randomness().digits(24);
            (*order)["payToken"] = token;
            // Each request overwrites payToken, so the order carries just the token of the address
            // handed out last.
            desk->get().save(ctx.userId, *order);
            return Context::ok(Json{{"paymentUrl", insurerBase() + "/pay?token=" + token}});
        },
        RouteOptions::memberOnly());

    routeCarBusiness(server, "/order/queryOrderList.action", [desk](const Context& ctx) -> Reply {
        desk->seedHistory(ctx);
        std::int64_t pageNo = ctx.data.is_object() ? ctx.data.value("pageNo", std::int64_t{1}) : 1;
        std::int64_t pageSize = ctx.data.is_object() ? ctx.data.value("pageSize", std::int64_t{20}) : 20;
        // The 70 seeded orders, at the default size of 20, fill pages 1 to 3 and leave 10 for page
        // 4.
        if (pageNo < 1 || pageSize < 1 || pageSize > 50) return ciOrderFail("分页参数不正确");
        std::string status;
        if (ctx.data.is_object() && ctx.data.contains("orderStatus")) {
            const Json& s = ctx.data["orderStatus"];
            // Takes the status as text or as a number: 10 dumps to "10". A text is not dumped,
            // since dump would add quotes and match neither status.
            status = s.is_string() ? s.get<std::string>() : s.dump();
            if (status != "10" && status != "30") return ciOrderFail("订单状态不正确");
        }
        Json items = Json::array();
        for (auto& order : desk->get().page(ctx.userId, status, pageNo, pageSize)) {
            // The desk's own bookkeeping is taken out of the reply, so a new field of that kind
            // must be added to this list. Erasing a key that is absent does nothing, as with
            // orders that never had a code.
            for (const char* hidden :
                 {"memberId", "checkCode", "codeSentAt", "codeChecked", "codeWrong", "payToken", "couponsEarned"})
                order.erase(hidden);
            items.push_back(std::move(order));
        }
        return Context::ok(Json{{"items", std::move(items)}});
    });

    // The insurer's own payment page and its confirmation, on the insurer's base.
    server.route(
        "GET", "/insurer/pay",
        [desk, insurerBase](const Context& ctx) -> Reply {
            const std::string* token = ctx.request.queryField("token");
            auto order = desk->get().byToken(token ? *token : "");
            if (!order)
                return Reply::text("<html><body><p>支付链接已失效</p></body></html>", "text/html; charset=UTF-8");
            return Reply::text(payPage(*order, *token, insurerBase()), "text/html; charset=UTF-8");
        },
        RouteOptions::webPage());
    server.route(
        "GET", "/insurer/pay/confirm",
        [desk](const Context& ctx) -> Reply {
            const std::string* token = ctx.request.queryField("token");
            if (auto refused = payOrder(*desk, [&] { return desk->get().byToken(token ? *token : ""); }))
                return Reply::text("<html><head><title>支付结果</title></head><body><h3>支付失败</h3><p>" + *refused +
                                       "</p></body></html>",
                                   "text/html; charset=UTF-8");
            return Reply::text(
                "<html><head><title>支付结果</title></head><body><h3>支付成功</h3>"
                "<p>请点击右上角“完成”返回</p></body></html>",
                "text/html; charset=UTF-8");
        },
        RouteOptions::webPage());
    // Sandbox-only: the member pays on the insurer's page that is open ("token" in the query, else the
    // newest page handed out), for walks.
    server.route(
        "POST", "/sandbox/insurer/pay",
        [desk](const Context& ctx) -> Reply {
            // Only an absent token falls back to the newest page; one that is present but empty is
            // looked up as it stands. Payment runs through payOrder, under the same rules as the
            // confirm link.
            const std::string* token = ctx.request.queryField("token");
            if (auto refused = payOrder(
                    *desk, [&] { return token ? desk->get().byToken(*token) : desk->get().newestWithToken(); }))
                return ciOrderFail(*refused);
            return Context::ok();
        },
        RouteOptions::open());
}

}  // namespace sandbox
