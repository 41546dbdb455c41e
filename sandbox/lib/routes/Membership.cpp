/*
 * Runs the life of a membership: activating a card, buying one online, upgrading a member, and
 * what happens once such an order is paid or closed. Cards, insurance types, employees, counters
 * and checked phones sit in the shared account state, touched under withState; orders are kept in
 * accountRows and their payments in the ledger. loadMembershipData fills that state and has to run
 * before the routes are used. A purchase route only places an order: the ledger's paid hook, set
 * in registerMembershipRoutes, later calls memberOrderPaid, which makes the card or raises the
 * member. Activation is a chain of requests that moves a card's step from 1 to 4.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/routes/Account.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/MemberRenewal.h"
#include "sandbox/lib/routes/Payment.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace sandbox {

namespace {

using acct::refuse;

// Does not throw on bad input: a file that cannot be opened gives null, and broken JSON gives a
// discarded value. Neither is an object, which is what loadMembershipData tests before it uses the
// result.
Json membershipReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
}

// The result points into the state passed in, so it may be used only inside the same withState
// call. The const lookup needs the key to exist, which loadMembershipData sees to; an unknown code
// gives null.
const Json* memberGiftInsuranceOf(const Json& s, const std::string& code) {
    const Json& types = s["insuranceTypes"];
    if (!types.is_array()) return nullptr;
    for (const auto& t : types)
        if (t.value("insuranceTypeCode", std::string()) == code) return &t;
    return nullptr;
}

// An empty text fails as well, so callers for whom the sex is optional test for that first.
bool memberSexLetterOk(const std::string& sex) { return sex == "M" || sex == "F"; }

// Activation progress of a card: 1 card and password checked, 2 code sent, 3 phone confirmed.
int memberCardStep(const Json& card) { return card.value("step", 0); }

// An order code carries the day it was made, in the club's zone (UTC+8): "UP202612170001".
std::string memberOrderCode(Json& s, const char* prefix, double now) {
    // Must run inside withState, since it advances a shared counter. One run serves every prefix
    // and does not restart with the day, so a "BC" order ending in 0001 can be followed by a "UP"
    // order ending in 0002. The number is padded to four digits and simply grows longer from 10000
    // on.
    Json& next = s["nextOrder"];
    if (!next.is_number_integer()) next = 1;
    int n = next.get<int>();
    next = n + 1;
    std::time_t secs = static_cast<std::time_t>(now) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%s%04d", prefix, day, n);
    return buf;
}

// A number for a card the club makes (a paid upgrade, a card sold online): twelve digits, as the
// activation form asks, from a run of its own, never one the stock or a member holds already.
std::string newCardNumber(Server& server) {
    // Repeats until a number is free on both sides. The stock is checked inside the state, the
    // members' records after withState has returned. The counter moves on with every try, so a
    // number that was turned down, or taken for an order that is then refused, is not handed out
    // again.
    for (;;) {
        std::string number = server.withState([](Json& root) {
            Json& s = acct::accountState(root);
            Json& next = s["nextCardNumber"];
            // The run starts here when the state has no counter yet: the first call tries
            // 880030000001, the next 880030000002.
            if (!next.is_number_integer()) next = 880030000001LL;
            const long long n = next.get<long long>();
            next = n + 1;
            return s["cards"].contains(std::to_string(n)) ? std::string() : std::to_string(n);
        });
        if (!number.empty() && !acct::memberIdByCard(server, number)) return number;
    }
}

// A card sold online is made once it is paid: a card of the stock awaiting its activation, its number
// and first password sent to the buyer's phone.
void issueSoldCard(Server& server, const Json& order, double now) {
    // The number reserved with the order is preferred, because the buyer's statement already names
    // the card by it.
    const std::string reserved = order.value("cardNumber", std::string());
    const std::string number = reserved.empty() ? newCardNumber(server) : reserved;
    const std::string password = server.randomness().digits(6);
    // Shifts to the club's zone and adds 365 days, then keeps only the date. Across a 29 February
    // the deadline therefore falls one calendar day earlier than the same date next year.
    std::time_t secs = static_cast<std::time_t>(now) + 8 * 3600 + 365 * 24 * 3600;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char deadline[16];
    std::strftime(deadline, sizeof deadline, "%Y-%m-%d", &tm);
    // Mind the names: the order's policyType holds an insurance type code and becomes the card's
    // insuranceTypeCode, while the card's own policyType is "0". Without insurance the card takes
    // "PA001".
    const bool insured = order.value("hasPolicy", std::string()) == "1";
    // Status "0" is what the activation asks for. No step is set, so memberCardStep reads 0 and
    // the buyer has to begin with step one. The password itself is not stored, just the entry made
    // from it.
    Json card{{"memberCardNumber", number},
              {"passwordHash", acct::passwordEntry(server, password)},
              {"status", "0"},
              {"memberCardId", order.value("orderId", std::string())},
              {"policyType", "0"},
              {"insuranceTypeCode", insured ? order.value("policyType", std::string()) : std::string("PA001")},
              {"deadline", deadline},
              {"agency_id", ""},
              {"company_id", ""}};
    server.withState([&](Json& root) {
        acct::accountState(root)["cards"][number] = std::move(card);
        return 0;
    });
    // Sent after the card is in the stock, so the number and password already work when the
    // message arrives. This is the one place where the first password is told to the buyer.
    server.sentTextMessage(
        order.value("phone", std::string()),
        "恭喜您购卡成功！您的锦葵坊会员卡号为" + number + "，初始密码为" + password + "，请登录锦葵坊激活会员卡。");
}

// Marks a card or upgrade order paid; an upgrade makes its member a paid member with the upgrade's
// cash coupons, credited once per order. Runs inside the payment's request, so the member, the
// coupons and the order's status commit with the payment or not at all; an order that reads paid
// already (its payment marked again) moves nothing, and one the club does not keep (or an upgrade
// of a member it does not keep) refuses the payment.
void memberOrderPaid(Server& server, const PayableOrder& paid) {
    AccountRows& rows = server.accountRows();
    std::optional<Json> order = rows.order(paid.orderId);
    if (!order) throw paidOrderUnknown();
    // Has to come before anything is given: a payment marked twice would otherwise issue a second
    // card with a new password.
    if (order->value("status", std::string()) == "paid") return;
    const std::string memberId = order->value("userId", std::string());
    if (order->value("kind", std::string()) == "upgrade") {
        // An upgrade is its member's: without the member's record there is nobody to upgrade.
        auto record = memberId.empty() ? std::nullopt : server.members().record(memberId);
        if (!record) throw paidOrderUnknown();
        (*record)["userLevel"] = "1";
        // A paid member has a card: the tables, tickets and pay codes ask for its number.
        if (record->value("memberCardNumber", std::string()).empty()) {
            // Reached only for a member without a card. The number reserved with the order is
            // used, so the record agrees with what the statement shows; a member who already has a
            // card keeps its number.
            const std::string reserved = order->value("cardNumber", std::string());
            (*record)["memberCardNumber"] = reserved.empty() ? newCardNumber(server) : reserved;
        }
        // Copied before the record is moved away in the next statement, since the coupon note
        // still needs the number.
        const std::string card = record->value("memberCardNumber", std::string());
        server.members().put(std::move(*record));
        // The key contains the order's id, so the 1000 coupons belong to this order: crediting it
        // again adds nothing, while a different order would have a key of its own.
        server.ledger().creditCouponsOnce(memberId, 1000, "upgrade-gift:" + paid.orderId,
                                          MoveNote{"会员升级", "升级正式会员赠送现金券 " + card, card});
    } else if (order->value("kind", std::string()) == "card") {
        issueSoldCard(server, *order, server.now());
    }
    // Marked last, after the card or the upgrade has gone through. An exception above leaves this
    // line unreached and the order does not read as paid.
    rows.setOrderStatus(paid.orderId, "paid");
}

// Hands an order to the ledger so that the cashier can take its payment. The order's row must be
// stored before this, because memberOrderPaid looks it up by the same orderId and refuses the
// payment if it finds none. A card bought before sign-in passes an empty memberId.
void memberOrderPayable(Server& server, const Json& order, const std::string& memberId, int cashierType) {
    PayableOrder payable;
    payable.memberId = memberId;
    payable.cashierType = cashierType;
    payable.orderId = order.value("orderId", std::string());
    payable.orderCode = order.value("orderCode", std::string());
    // The amount is text in yuan and becomes cents here, "100.00" being 10000. A text that does
    // not parse would give an amount of 0.
    payable.amountCents = centsOfText(order.value("orderActualAmount", std::string())).value_or(0);
    server.ledger().add(payable);  // the type's hook moves it on, also after a restart
}

void registerAcctActivationRoutes(Server& server) {
    server.route("POST", "/user/activateUserStepOne.action", [](const Context& ctx) {
        std::string number = ctx.field("memberCardNumber");
        std::string password = ctx.field("memberCardPassword");
        // Password tries are counted under this name, and step four uses the same one, so failures
        // in both steps add up to the same lock.
        std::string account = "card:" + number;
        if (auto locked = acct::passwordLockRefusal(ctx.server, account)) return *locked;
        std::optional<bool> checked;  // noted after the state's lock is let go
        Json reply = ctx.server.withState([&](Json& root) -> Json {
            Json& cards = acct::accountState(root)["cards"];
            auto it = cards.find(number);
            // An unknown number gets the same answer as a wrong password, so the reply does not
            // tell which cards exist. checked stays empty here and nothing is noted for the
            // number.
            if (number.empty() || it == cards.end()) return refuse("300", "卡号或密码错误");
            checked = acct::checkPassword(ctx.server, (*it)["passwordHash"], password);
            if (!*checked) return refuse("300", "卡号或密码错误");
            Json& card = *it;
            // Asked after the password, so only someone who knows it learns that the card is
            // already activated.
            if (card.value("status", std::string()) != "0") return refuse("300", "该卡已激活");
            // Starting again puts the card back to step 1, whatever it had reached, and the phone
            // must then be confirmed anew.
            card["step"] = 1;
            // Null when the card's type is not in the list; the name and provision are then sent
            // as empty texts and the activation goes on.
            const Json* type =
                memberGiftInsuranceOf(acct::accountState(root), card.value("insuranceTypeCode", std::string()));
            Json info{{"memberCardNumber", number},
                      // The member typed it; the later steps send it back as the member's password.
                      {"memberCardPassword", password},
                      {"policyType", card.value("policyType", std::string())},
                      {"insuranceTypeCode", card.value("insuranceTypeCode", std::string())},
                      {"insuranceTypeName", type ? type->value("insuranceTypeName", std::string()) : std::string()},
                      {"insuranceProvision", type ? type->value("insuranceProvision", std::string()) : std::string()},
                      {"memberCardId", card.value("memberCardId", std::string())},
                      {"Activateid", card.value("memberCardId", std::string())},
                      {"status", "0"},
                      {"deadline", card.value("deadline", std::string())},
                      {"agency_id", card.value("agency_id", std::string())},
                      {"company_id", card.value("company_id", std::string())},
                      {"active_time", ""},
                      {"phone_mob", ""}};
            return Context::ok(info);
        });
        // Both right and wrong tries are reported, once withState has returned. No value means no
        // password was compared.
        if (checked) acct::notePassword(ctx.server, account, *checked);
        return reply;
    });

    server.route("POST", "/user/activateUserStepTwo.action", [](const Context& ctx) {
        std::string number = ctx.field("memberCardNumber");
        std::string phone = ctx.field("mobilePhone");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        // A phone belongs to one member, so a registered one is turned away before any code is
        // sent to it.
        if (acct::memberIdByPhone(ctx.server, phone)) return refuse("300", "该手机号码已注册会员");
        bool ready = ctx.server.withState([&](Json& root) {
            Json& cards = acct::accountState(root)["cards"];
            auto it = cards.find(number);
            // Step 1 or later is enough, so a member may ask for another code or change the phone.
            // That sets the step back to 2: a confirmation of an earlier phone does not count for
            // the new one.
            if (it == cards.end() || memberCardStep(*it) < 1 || it->value("status", std::string()) != "0") return false;
            (*it)["step"] = 2;
            (*it)["pendingPhone"] = phone;
            return true;
        });
        if (!ready) return refuse("300", "请先验证会员卡");
        // The purpose contains the card number, and step three checks with the same text. A code
        // sent for one card thus does not confirm the phone for another.
        if (auto refused = acct::issueSms(ctx.server, phone, "activate:" + number)) return *refused;
        // The code goes to the phone only, never into the reply.
        return Context::ok(Json::object());
    });

    server.route("POST", "/user/activateUserStepThree.action", [](const Context& ctx) {
        std::string number = ctx.field("memberCardNumber");
        // The phone comes from the card and not from the request, so the code is checked against
        // the number it was sent to. An unknown card, one that has not reached step 2 and one
        // without a phone all come back as an empty text.
        std::string phone = ctx.server.withState([&](Json& root) {
            Json& cards = acct::accountState(root)["cards"];
            auto it = cards.find(number);
            if (it == cards.end() || memberCardStep(*it) < 2) return std::string();
            return it->value("pendingPhone", std::string());
        });
        if (phone.empty()) return refuse("300", "请先获取验证码");
        auto check = acct::checkSms(ctx.server, phone, "activate:" + number, ctx.field("checkCode"));
        if (check != acct::SmsCheck::Ok) return acct::smsFailure(check);
        ctx.server.withState([&](Json& root) {
            Json& card = acct::accountState(root)["cards"][number];
            card["step"] = 3;
            // Stores the very phone whose code was checked, not the card's pendingPhone, which
            // another request may have changed in the meantime. Step four makes the member with
            // this value.
            card["phone"] = phone;
            return 0;
        });
        return Context::ok(true);
    });

    server.route("POST", "/user/activateUserStepFourAndFive.action", [](const Context& ctx) {
        std::string number = ctx.field("memberCardNumber");
        std::string password = ctx.field("password");
        std::string gender = ctx.field("gender");
        bool insured = ctx.field("isBuyPolicy") == "1";
        if (!gender.empty() && !memberSexLetterOk(gender)) return refuse("300", "性别不正确");
        if (insured && (ctx.field("realName").empty() || ctx.field("certificateNumber").empty()))
            return refuse("300", "投保需要真实姓名和证件号码");
        std::string code = ctx.field("certificateCode");
        // Only code "01", the resident identity card, has its number checked for form. Other
        // certificates need a number when insured, but its form is left alone.
        if (insured && code == "01" && !acct::validResidentId(ctx.field("certificateNumber")))
            return refuse("300", "身份证号码不正确");
        std::string failure;
        Json card;
        std::string account = "card:" + number;
        if (auto locked = acct::passwordLockRefusal(ctx.server, account)) return *locked;
        std::optional<bool> checked;
        // The tests and the change of status happen in one withState call, so the card cannot
        // change between them. The outcome leaves through failure and card; a failed test changes
        // neither status nor step.
        ctx.server.withState([&](Json& root) {
            Json& s = acct::accountState(root);
            auto it = s["cards"].find(number);
            if (it == s["cards"].end() || memberCardStep(*it) < 3) {
                failure = "请先验证手机号码";
            } else if (checked = acct::checkPassword(ctx.server, (*it)["passwordHash"], password); !*checked) {
                // The password sent here must still be the card's, as in step one, and it is the
                // one the new member signs in with afterwards.
                failure = "会员卡密码不正确";
            } else if (insured && ctx.field("policyType") != it->value("policyType", std::string())) {
                // An insured activation has to name the card's own policy type; the client cannot
                // pick another one here.
                failure = "保险类型不正确";
            } else {
                (*it)["status"] = "1";
                (*it)["step"] = 4;
                // A copy taken after the change, so the member's record can be built below without
                // holding the state.
                card = *it;
            }
            return 0;
        });
        if (checked) acct::notePassword(ctx.server, account, *checked);
        if (!failure.empty()) return refuse("300", failure);
        std::string phone = card.value("phone", std::string());
        // The phone is the one confirmed in step three, taken from the card. Level "1" makes the
        // new member a paid one at once, without the upgrade order that memberOrderPaid would
        // handle.
        Json record = acct::newMemberRecord(phone);
        record["memberCardNumber"] = number;
        record["realName"] = ctx.field("realName");
        record["gender"] = gender;
        record["certificateCode"] = code;
        record["certificateNumber"] = ctx.field("certificateNumber");
        record["birthday"] = ctx.field("birthday");
        record["points"] = "2000";
        record["userLevel"] = "1";
        if (insured) {
            // The policy runs until the card's own deadline, not for a period counted from the
            // activation.
            record["policy"] = Json{{"renewal", "0"},
                                    {"expiredDay", card.value("deadline", std::string())},
                                    {"policyType", card.value("policyType", std::string())},
                                    {"insuranceTypeCode", card.value("insuranceTypeCode", std::string())}};
        }
        // The card's password becomes the member's password.
        std::string id = acct::addMember(ctx.server, std::move(record), password);
        // The session signs the new member in directly, so the reply carries the member with a
        // token and no separate login is needed.
        std::string token = ctx.server.createSession(id);
        return Context::ok(acct::withToken(ctx.server.member(id).value_or(Json::object()), token));
    });

    server.route("POST", "/user/queryCertifacate.action", [](const Context& ctx) {
        static const Json membership = Json::array({{{"certifacateCode", "01"}, {"certifacateName", "身份证"}},
                                                    {{"certifacateCode", "02"}, {"certifacateName", "护照"}},
                                                    {{"certifacateCode", "03"}, {"certifacateName", "军官证"}},
                                                    {{"certifacateCode", "04"}, {"certifacateName", "港澳通行证"}}});
        // The travel list differs from the membership one: it lacks "03" and adds "05" and "99".
        // Any applicationType other than "2", a missing one too, gets the membership list.
        static const Json travel = Json::array({{{"certifacateCode", "01"}, {"certifacateName", "身份证"}},
                                                {{"certifacateCode", "02"}, {"certifacateName", "护照"}},
                                                {{"certifacateCode", "04"}, {"certifacateName", "港澳通行证"}},
                                                {{"certifacateCode", "05"}, {"certifacateName", "台胞证"}},
                                                {{"certifacateCode", "99"}, {"certifacateName", "其他"}}});
        return Context::ok(ctx.field("applicationType") == "2" ? travel : membership);
    });
}

void registerAcctPurchaseRoutes(Server& server) {
    server.route("POST", "/order/buy_card_online_send_sms.action", [](const Context& ctx) {
        std::string phone = ctx.field("phoneMob");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        if (auto refused = acct::issueSms(ctx.server, phone, "buycard")) return *refused;
        return Context::ok(true);
    });

    server.route("POST", "/order/buy_card_online_check_sms_code.action", [](const Context& ctx) {
        std::string phone = ctx.field("phoneMob");
        if (ctx.field("invitationCode").empty()) return refuse("300", "请输入邀请码");
        auto check = acct::checkSms(ctx.server, phone, "buycard", ctx.field("checkCode"));
        if (check != acct::SmsCheck::Ok) return acct::smsFailure(check);
        ctx.server.withState([&](Json& root) {
            // Remembers that this phone answered its code; buy_card_online refuses phones without
            // the mark. The mark belongs to the phone and not to an order, and lasts until
            // loadMembershipData clears the table.
            acct::accountState(root)["verifiedBuyers"][phone] = true;
            return 0;
        });
        return Context::ok(true);
    });

    server.route("POST", "/order/buy_card_online.action", [](const Context& ctx) {
        std::string phone = ctx.field("phone");
        std::string sex = ctx.field("sex");
        if (!sex.empty() && !memberSexLetterOk(sex)) return refuse("300", "性别不正确");
        if (ctx.field("invitationCode").empty()) return refuse("300", "请输入邀请码");
        // The identity number is optional here: an empty one passes, and a given one is checked
        // only for card type "01".
        if (ctx.field("idCardType") == "01" && !ctx.field("idCardNum").empty() &&
            !acct::validResidentId(ctx.field("idCardNum")))
            return refuse("300", "身份证号码不正确");
        bool insured = ctx.field("hasPolicy") == "1";
        // The card's number is the order's from the start: the buyer's statement names the card by it.
        const std::string card = newCardNumber(ctx.server);
        // Stays null when the request is refused, so is_object below tells whether an order was
        // made. It carries the order out of withState, where the row and the payment are then
        // written.
        Json placed;
        Json reply = ctx.server.withState([&](Json& root) -> Json {
            Json& s = acct::accountState(root);
            // Both forms buy for a phone whose code was checked (the check-code request), not
            // merely sent: a code that was only sent proves nothing about who holds the phone.
            if (!s["verifiedBuyers"].value(phone, false)) return refuse("300", "请先验证手机号码");
            if (insured && !memberGiftInsuranceOf(s, ctx.field("policyType"))) return refuse("300", "请选择保险类型");
            // The repeat check stands after the others, so a form refused for its phone or
            // insurance type does not reach it and can be sent again corrected.
            if (!ctx.firstSubmission()) return refuse("300", "订单已提交，请勿重复提交");
            // The price is the server's, whatever the client names.
            std::string code = memberOrderCode(s, "BC", ctx.server.now());
            // phone, hasPolicy, policyType and cardNumber are read back by issueSoldCard, and kind
            // decides in memberOrderPaid that a card is made. Renaming one of these keys means
            // changing both places.
            Json order{{"orderId", std::to_string(ctx.server.ledger().nextOrderNumber())},
                       {"orderCode", code},
                       {"orderName", "锦葵坊会员卡"},
                       {"orderActualAmount", "100.00"},
                       {"phone", phone},
                       {"kind", "card"},
                       {"sex", sex},
                       {"hasPolicy", insured ? "1" : "0"},
                       {"policyType", insured ? ctx.field("policyType") : std::string()},
                       {"cardNumber", card}};
            placed = order;
            return Context::ok(Json{{"orderId", order["orderId"]},
                                    {"orderCode", code},
                                    {"orderName", order["orderName"]},
                                    {"orderActualAmount", order["orderActualAmount"]}});
        });
        // Bought before sign-in: whoever holds the order's id and code pays it.
        if (placed.is_object()) {
            // The row goes in before the payment is offered, since a payment whose order cannot be
            // found is refused.
            ctx.server.accountRows().addOrder(placed);
            memberOrderPayable(ctx.server, placed, "", cashier::kCard);
        }
        return reply;
    });

    server.route(
        "POST", "/order/memberUpgrade.action",
        [](const Context& ctx) -> Reply {
            // Type "5" is the paid member's renewal.
            if (ctx.field("orderType") == "5") return memberRenewal(ctx);
            // A missing level counts as "0", so a record without one may upgrade. Paid members are
            // stopped here; their renewal has already branched off above.
            if (ctx.member && ctx.member->value("userLevel", std::string("0")) != "0")
                return refuse("300", "您已经是正式会员");
            std::string type = ctx.field("orderType");
            if (type != "4" && type != "5") return refuse("300", "订单类型不正确");
            bool insured = ctx.field("isBuyPolicy") == "1";
            std::string sex = ctx.field("sex");
            if (insured) {
                if (ctx.field("realName").empty() || ctx.field("certificateNumber").empty())
                    return refuse("300", "投保需要真实姓名和证件号码");
                // The upgrade codes the sex as a number: 1 男, 0 女.
                if (sex != "1" && sex != "0") return refuse("300", "性别不正确");
            }
            // The card the member is given once paid, named from the start by the statement's rows.
            std::string card = ctx.member ? ctx.member->value("memberCardNumber", std::string()) : std::string();
            // A member who holds a card number already keeps it, and the order then names that
            // card. Otherwise a number is taken now, outside the state call below, because
            // newCardNumber enters the state itself.
            if (card.empty()) card = newCardNumber(ctx.server);
            Json placed;
            Json reply = ctx.server.withState([&](Json& root) -> Json {
                Json& s = acct::accountState(root);
                if (insured && !memberGiftInsuranceOf(s, ctx.field("policyType")))
                    return refuse("300", "请选择保险类型");
                if (!ctx.firstSubmission()) return refuse("300", "订单已提交，请勿重复提交");
                std::string code = memberOrderCode(s, "UP", ctx.server.now());
                // userId and cardNumber are what the paid hook needs to find the member and give
                // the card. The price is fixed here and not read from the request.
                Json order{{"orderId", std::to_string(ctx.server.ledger().nextOrderNumber())},
                           {"orderCode", code},
                           {"orderActualAmount", "100"},
                           {"userId", ctx.userId},
                           {"kind", "upgrade"},
                           {"sex", sex},
                           {"isBuyPolicy", insured ? "1" : "0"},
                           {"cardNumber", card}};
                placed = order;
                return Context::ok(Json{{"orderId", order["orderId"]},
                                        {"orderCode", code},
                                        {"orderActualAmount", order["orderActualAmount"]}});
            });
            if (placed.is_object()) {
                ctx.server.accountRows().addOrder(placed);
                // As a renewal does, a new upgrade replaces the member's earlier one still awaiting
                // payment (another device's, a cashier left open), which gives back what it took.
                Ledger& ledger = ctx.server.ledger();
                // Runs before the new order is added to the ledger; the other way round it would
                // find that order unpaid and close it too. A paid order is skipped, and the row is
                // marked closed only if the ledger did close the payment.
                for (const auto& earlier : ledger.ordersOf(ctx.userId, cashier::kUpgrade))
                    if (earlier.status == PayStatus::Unpaid &&
                        ledger.close(cashier::kUpgrade, earlier.orderId, CloseReason::Replaced))
                        acct::memberOrderClosed(ctx.server, earlier);
                memberOrderPayable(ctx.server, placed, ctx.userId, cashier::kUpgrade);
            }
            return reply;
        },
        RouteOptions::memberOnly());
}

void registerAcctPortalRoutes(Server& server) {
    // The portal is a Java service of its own: numbers stay numbers in its replies.
    server.route(
        "POST", "/mall/v2/api/users/my_employee_list",
        [](const Context& ctx) -> Json {
            // Only a member whose userType is "2" has employees to list. The refusal comes as
            // plain JSON in the portal's form, with numbers for its codes.
            if (!ctx.member || ctx.member->value("userType", std::string()) != "2")
                return Json{{"status", 300}, {"code", 300}, {"msg", "您不是企业账户"}};
            // atol gives 0 for a missing or non-numeric text, and max lifts that and any negative
            // number to 1. A request without pageSize therefore gets one employee per page.
            long page = std::max(1L, std::atol(ctx.field("page").c_str()));
            long size = std::max(1L, std::atol(ctx.field("pageSize").c_str()));
            Json all = ctx.server.withState(
                [&](Json& root) { return acct::accountState(root)["employees"].value(ctx.userId, Json::array()); });
            Json pageItems = Json::array();
            // Page 2 of size 10 covers indexes 10 to 19. The second bound stops at the list's end,
            // so a page beyond it is empty.
            for (long i = (page - 1) * size; i < page * size && i < static_cast<long>(all.size()); ++i)
                pageItems.push_back(all[static_cast<size_t>(i)]);
            return Json{{"status", 200}, {"code", 0}, {"data", pageItems}};
        },
        RouteOptions::memberOnly());

    server.route("POST", "/mall/v2/api/users/rand_invitation_code", [](const Context&) {
        static const char* codes[] = {"VT2026", "VT8866", "JKF518", "JKF777"};
        // The character code of the first digit, modulo 4, picks one of the four codes: '0' is 48
        // and gives index 0, "VT2026".
        return Json{{"status", 200}, {"code", 0}, {"data", {{"code", codes[randomHex(1)[0] % 4]}}}};
    });
}

}  // namespace

namespace acct {

// Fills the membership part of the state from the data directory. Cards, insurance types,
// employees and checked phones are replaced, not merged, so progress kept on a card is gone after
// a reload. The order and card number counters are left as they are and keep running. A file that
// is missing or broken gives empty tables, not an error.
void loadMembershipData(Server& server) {
    Json stock = membershipReadJson(server.dataDir() / "cards.json");
    Json employees = membershipReadJson(server.dataDir() / "employees.json");
    server.withState([&](Json& root) {
        Json& s = accountState(root);
        s["cards"] = Json::object();
        s["insuranceTypes"] = stock.is_object() ? stock.value("insuranceTypes", Json::array()) : Json::array();
        // The object test comes first, because looking up a key in a JSON value of another kind
        // would throw.
        if (stock.is_object() && stock["cards"].is_array())
            for (const auto& c : stock["cards"]) {
                Json card = c;
                // Only the salted hash of a card's password is kept, made at its first check.
                card["passwordHash"] = pendingPasswordEntry(card.value("password", std::string()));
                card.erase("password");
                // Cards are keyed by their number, so of two entries with the same number the
                // later one stays. An entry without a number lands under the empty key, which step
                // one refuses.
                s["cards"][card.value("memberCardNumber", std::string())] = card;
            }
        s["employees"] = employees.is_object() ? employees : Json::object();
        // Has to be an object from the start: buy_card_online asks it for a phone with value(),
        // which throws on null.
        s["verifiedBuyers"] = Json::object();
        return 0;
    });
}

// Brings the stored order in line with a payment the ledger has closed, either because its time
// ran out or because a newer upgrade replaced it. It does not close the payment itself.
void memberOrderClosed(Server& server, const PayableOrder& closed) {
    server.accountRows().setOrderStatus(closed.orderId, "closed", true);
}

void registerMembershipRoutes(Server& server) {
    for (int type : {cashier::kCard, cashier::kUpgrade}) {
        // Both order types share one hook, and the order's kind decides what it does. The lambdas
        // here keep a reference to the server, so the server must outlive its ledger's hooks.
        server.ledger().onPaid(type, [&server](const PayableOrder& paid) { memberOrderPaid(server, paid); });
        // No list shows a membership order: the statements name the card it gives, which the member's
        // record and the purchase's message show.
        server.ledger().showCodes(type, [&server](const std::string& code) {
            // A code without an order gives an empty text in place of a card number.
            auto order = server.accountRows().orderByCode(code);
            return Ledger::Shown(order ? order->value("cardNumber", std::string()) : std::string());
        });
    }
    // The limit is given in minutes and the ledger takes seconds: the default of 120 becomes 7200.
    // Cards and upgrades have separate limits.
    server.ledger().closeUnpaidAfter(cashier::kCard,
                                     static_cast<double>(server.limit("cardUnpaidCloseMinutes", 120)) * 60,
                                     [&server](const PayableOrder& closed) { memberOrderClosed(server, closed); });
    server.ledger().closeUnpaidAfter(cashier::kUpgrade,
                                     static_cast<double>(server.limit("upgradeUnpaidCloseMinutes", 120)) * 60,
                                     [&server](const PayableOrder& closed) { memberOrderClosed(server, closed); });
    // A member an earlier version upgraded without a card gets one when first loaded.
    server.onMemberLoaded([&server](const std::string& memberId) {
        auto record = server.members().record(memberId);
        // A record without a level counts as unpaid and is left alone. Since a record with a card
        // number is skipped too, loading the same member again takes no further number.
        if (!record || record->value("userLevel", std::string("0")) == "0" ||
            !record->value("memberCardNumber", std::string()).empty())
            return;
        (*record)["memberCardNumber"] = newCardNumber(server);
        server.members().put(std::move(*record));
    });
    registerAcctActivationRoutes(server);
    registerAcctPurchaseRoutes(server);
    registerAcctPortalRoutes(server);
}

}  // namespace acct

// Gives a copy of a stock card without its password entry, or null for an unknown number. The
// entry is removed from the copy, so the card in the state can still be activated.
Json cardOfStock(Server& server, const std::string& cardNumber) {
    return server.withState([&](Json& root) {
        const Json& cards = acct::accountState(root)["cards"];
        auto it = cards.find(cardNumber);
        if (it == cards.end()) return Json();
        Json card = *it;
        card.erase("passwordHash");
        return card;
    });
}

Json accountOrders(Server& server) { return server.accountRows().orders(); }

}  // namespace sandbox
