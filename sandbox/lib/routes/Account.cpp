/*
 * Serves the member account routes: sign-in by SMS code, password or third-party account, logout,
 * password recovery and change, identity authentication, and the sandbox's WeChat token exchange.
 * Handlers check their fields first and change state last, so an early refusal leaves accounts,
 * bindings and sessions as they were. Passwords and sessions are kept through server.members(),
 * while third-party accounts and WeChat codes sit in the shared account state, reached inside
 * withState. A third-party sign-in runs in steps: a code is issued, exchanged for an access token,
 * and the token is shown at login; an unbound account then registers with a phone, which binds it
 * to a member.
 */
#include "sandbox/lib/routes/Account.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/routes/AccountState.h"

#include <fstream>

namespace sandbox {

namespace {

using acct::refuse;

// A file that can't be opened gives null, and malformed text gives a discarded value because parse
// is told not to throw. Neither is an object, so the caller's is_object test covers both.
Json signInReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
}

// Type "02" with open id "abc" gives "02|abc". Readers and writers of the "thirdparty" map all
// build their key here, so a change of format has to reach the stored entries too.
std::string thirdpartyAccountKey(const std::string& type, const std::string& openId) { return type + "|" + openId; }

// The member part of a sign-in reply: the session sits in "loginResult".
Json acctSignInPayload(Server& server, const std::string& userId, const std::string& token, bool created) {
    Json record = server.member(userId).value_or(Json::object());
    // "loginStatus" is "0" when this request made the member and "1" when the member was there
    // before.
    Json login{{"userId", userId},
               {"memberCardNumber", record.value("memberCardNumber", std::string())},
               {"loginStatus", created ? "0" : "1"},
               {"token", token}};
    return Json{{"loginResult", login}, {"user", record}};
}

// Looks for the token in the account's "accessTokens" list. The account is sought with find, so
// asking about an unknown one doesn't add it. An account without a list gets a null there, and
// looping over null runs zero times, which ends in false.
bool thirdpartyTokenValid(Server& server, const std::string& type, const std::string& openId,
                          const std::string& token) {
    if (token.empty()) return false;
    return server.withState([&](Json& root) {
        Json& accounts = acct::accountState(root)["thirdparty"];
        auto it = accounts.find(thirdpartyAccountKey(type, openId));
        if (it == accounts.end()) return false;
        for (const auto& t : (*it)["accessTokens"])
            if (sameSecret(t.get<std::string>(), token)) return true;
        return false;
    });
}

// Creates the account entry if there is none and overwrites an earlier binding without asking. The
// register route therefore checks that the binding is empty before it calls this.
void bindThirdpartyAccount(Server& server, const std::string& type, const std::string& openId,
                           const std::string& userId) {
    server.withState([&](Json& root) {
        acct::accountState(root)["thirdparty"][thirdpartyAccountKey(type, openId)]["userId"] = userId;
        return 0;
    });
}

// The member id goes out under both "uid" and "userId", and "thirdpartyToken" is left blank, so
// the client's token isn't echoed back.
Json acctThirdpartyUserOf(const std::string& type, const std::string& openId, const std::string& userId,
                          const std::string& phone) {
    return Json{{"uid", userId},         {"userId", userId},           {"mobilephone", phone},
                {"thirdpartyToken", ""}, {"thirdpartyOpenId", openId}, {"thirdpartyType", type}};
}

void loadAcctSignInData(Server& server) {
    // Member passwords are kept only as salted hashes; a fixture's is hashed at its first check.
    for (const auto& id : server.members().userIds()) {
        Json clear = server.members().state(id, "password");
        if (clear.is_string()) {
            // The hash entry is stored before the clear text is removed, so a stop between the two
            // steps can't lose the password. Once "password" is null the is_string test skips the
            // member, and a hash set later isn't overwritten from it.
            server.members().setState(id, "passwordHash", acct::pendingPasswordEntry(clear.get<std::string>()));
            server.members().setState(id, "password", nullptr);
        }
    }
    Json fixture = signInReadJson(server.dataDir() / "thirdparty.json");
    server.withState([&](Json& root) {
        Json& accounts = acct::accountState(root)["thirdparty"];
        // The map starts empty at each load, so it then holds just the fixture's accounts;
        // bindings and tokens from an earlier run go.
        accounts = Json::object();
        // is_object has to come first: indexing by key throws on a discarded value. A missing
        // "accounts" reads as null and fails is_array, which leaves the map empty.
        if (fixture.is_object() && fixture["accounts"].is_array())
            for (const auto& a : fixture["accounts"]) {
                std::string type = a.value("type", std::string());
                std::string openId = a.value("openId", std::string());
                // Two fixture entries with the same type and open id share a key, and the later
                // one replaces the earlier.
                accounts[thirdpartyAccountKey(type, openId)] = a;
            }
        return 0;
    });
}

void registerAcctSignInRoutes(Server& server) {
    server.route("POST", "/user/experienceUserRegisterCheck.action", [](const Context& ctx) {
        std::string phone = ctx.dataField("mobilephone");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        // "1" means the phone already belongs to a member, "0" that it is new.
        return Context::ok(acct::memberIdByPhone(ctx.server, phone) ? "1" : "0");
    });

    server.route("POST", "/user/experienceUserLoginSendSMS.action", [](const Context& ctx) {
        std::string phone = ctx.dataField("mobilephone");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        // issueSms gives back a reply only when it refuses. The purpose "login" has to match the
        // one the login route passes to checkSms; "bind" and "recover" pair up the same way.
        if (auto refused = acct::issueSms(ctx.server, phone, "login")) return *refused;
        return Context::ok(true);
    });

    server.route("POST", "/user/experienceUserLogin.action", [](const Context& ctx) {
        std::string phone = ctx.dataField("mobilephone");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        // The server decides whether the phone is new; the client's loginFlag is a hint only.
        auto id = acct::memberIdByPhone(ctx.server, phone);
        // A new phone without an invitation code is turned away before checkSms runs, so this
        // refusal doesn't touch the SMS code.
        if (!id && ctx.dataField("invitationCode").empty()) return refuse("300", "请输入邀请码");
        auto check = acct::checkSms(ctx.server, phone, "login", ctx.dataField("checkCode"));
        if (check != acct::SmsCheck::Ok) return acct::smsFailure(check);
        bool created = false;
        // The member is added only once the SMS code has passed, so a wrong code never leaves a
        // new record behind.
        if (!id) {
            id = acct::addMember(ctx.server, acct::newMemberRecord(phone), "");
            created = true;
        }
        std::string token = ctx.server.createSession(*id, ctx.field("imei"));
        return Context::ok(acctSignInPayload(ctx.server, *id, token, created));
    });

    server.route("POST", "/user/thirdpartyUserLogin.action", [](const Context& ctx) {
        std::string type = ctx.dataField("thirdpartyType");
        std::string openId = ctx.dataField("thirdpartyOpenId");
        if (!thirdpartyTokenValid(ctx.server, type, openId, ctx.dataField("thirdpartyToken")))
            return refuse("300", "授权已失效，请重新授权");
        std::string userId = thirdpartyBinding(ctx.server, type, openId);
        // An empty binding is the normal state after a first token exchange, which stores userId
        // as "". The reply has status "200" with code "100" instead of a refusal, which lets a
        // client tell "not bound yet" from a bad token. A binding whose member has no record is
        // answered the same way.
        if (userId.empty() || !ctx.server.members().record(userId))
            return Json{{"status", "200"}, {"code", "100"}, {"msg", "该账号尚未绑定手机号码"}};
        std::string token = ctx.server.createSession(userId, ctx.field("imei"));
        Json payload = acctSignInPayload(ctx.server, userId, token, false);
        payload["thirdpartyUser"] =
            acctThirdpartyUserOf(type, openId, userId, payload["user"].value("mobilePhone", std::string()));
        return Context::ok(payload);
    });

    server.route("POST", "/user/thirdpartyUserRegisterSendSMS.action", [](const Context& ctx) {
        std::string phone = ctx.dataField("mobilephone");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        if (auto refused = acct::issueSms(ctx.server, phone, "bind")) return *refused;
        return Context::ok(true);
    });

    server.route("POST", "/user/thirdpartyUserRegister.action", [](const Context& ctx) {
        std::string type = ctx.dataField("thirdpartyType");
        std::string openId = ctx.dataField("thirdpartyOpenId");
        std::string phone = ctx.dataField("mobilephone");
        if (!thirdpartyTokenValid(ctx.server, type, openId, ctx.dataField("thirdpartyToken")))
            return refuse("300", "授权已失效，请重新授权");
        // An account binds once through this route: after the first registration its userId is no
        // longer empty and a second attempt stops here.
        if (!thirdpartyBinding(ctx.server, type, openId).empty()) return refuse("300", "该账号已绑定手机号码");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        auto id = acct::memberIdByPhone(ctx.server, phone);
        if (!id && ctx.dataField("invitationCode").empty()) return refuse("300", "请输入邀请码");
        auto check = acct::checkSms(ctx.server, phone, "bind", ctx.dataField("checkCode"));
        if (check != acct::SmsCheck::Ok) return acct::smsFailure(check);
        bool created = false;
        // A phone that already has a member is bound to that member, with no new record, and
        // "loginStatus" comes out as "1".
        if (!id) {
            id = acct::addMember(ctx.server, acct::newMemberRecord(phone), "");
            created = true;
        }
        // Binding waits until the token, phone and SMS code have all passed and the member exists,
        // since *id is what gets stored.
        bindThirdpartyAccount(ctx.server, type, openId, *id);
        std::string token = ctx.server.createSession(*id, ctx.field("imei"));
        Json payload = acctSignInPayload(ctx.server, *id, token, created);
        payload["thirdpartyUser"] = acctThirdpartyUserOf(type, openId, *id, phone);
        return Context::ok(payload);
    });

    // The login name is tried as a phone, then as a member's card number, then as a card in the
    // stock. An unknown name and a wrong password get the same message, so the reply doesn't show
    // which of them failed.
    server.route("POST", "/user/loginUser.action", [](const Context& ctx) {
        std::string name = ctx.field("loginName");
        std::string password = ctx.field("password");
        const char* wrong = "用户名或密码错误";
        if (name.empty() || password.empty()) return refuse("300", wrong);
        auto id = acct::memberIdByPhone(ctx.server, name);
        if (!id) id = acct::memberIdByCard(ctx.server, name);
        if (!id) {
            // A card of the stock that was never activated.
            Json card = cardOfStock(ctx.server, name);
            if (!card.is_object() || card.value("status", std::string()) != "0") return refuse("300", wrong);
            // The prefix keeps a card's failure count apart from those kept under member ids: card
            // "8001" is counted as "card:8001".
            std::string account = "card:" + name;
            if (auto locked = acct::passwordLockRefusal(ctx.server, account)) return *locked;
            // The password entry lives in the account state under the card's number, so the check
            // is made inside withState and only its result is carried out.
            bool initial = ctx.server.withState([&](Json& root) {
                return acct::checkPassword(ctx.server, acct::accountState(root)["cards"][name]["passwordHash"],
                                           password);
            });
            acct::notePassword(ctx.server, account, initial);
            // Neither branch opens a session. Only the right initial password learns that the card
            // is not activated; a wrong one gets the common message.
            return initial ? refuse("-90010", "该卡暂未激活") : refuse("300", wrong);
        }
        // The order is lock, check, note. Asking for the lock first means no password is tried
        // while it holds, and noting both outcomes gives the lock its count.
        if (auto locked = acct::passwordLockRefusal(ctx.server, *id)) return *locked;
        bool right = acct::checkMemberPassword(ctx.server, *id, password);
        acct::notePassword(ctx.server, *id, right);
        if (!right) return refuse("300", wrong);
        std::string token = ctx.server.createSession(*id, ctx.field("imei"));
        return Context::ok(acct::withToken(ctx.server.member(*id).value_or(Json::object()), token));
    });

    // The session ends on the server whatever the client does next.
    server.route("POST", "/user/userLogout.action", [](const Context& ctx) {
        // Logging out without a token still succeeds, so a client may repeat the call.
        if (!ctx.token.empty()) ctx.server.revokeSession(ctx.token);
        return Context::ok(true);
    });

    server.route(
        "POST", "/user/queryUserInfo.action",
        [](const Context& ctx) { return Context::ok(ctx.member.value_or(Json::object())); },
        RouteOptions::memberOnly());
}

void registerAcctPasswordRoutes(Server& server) {
    server.route("POST", "/user/findPasswordFirst.action", [](const Context& ctx) {
        std::string phone = ctx.field("mobile");
        if (!acct::validPhone(phone)) return refuse("300", "手机号码格式不正确");
        // Recovery needs an existing member, so no SMS is issued for an unregistered phone.
        if (!acct::memberIdByPhone(ctx.server, phone)) return refuse("300", "该手机号码尚未注册");
        if (auto refused = acct::issueSms(ctx.server, phone, "recover")) return *refused;
        return Context::ok(Json{{"phoneMob", phone}, {"phone_mob", phone}});
    });

    server.route("POST", "/user/findPasswordSecond.action", [](const Context& ctx) {
        std::string phone = ctx.field("mobile");
        auto id = acct::memberIdByPhone(ctx.server, phone);
        if (!id) return refuse("300", "该手机号码尚未注册");
        auto check = acct::checkSms(ctx.server, phone, "recover", ctx.field("checkCode"));
        if (check != acct::SmsCheck::Ok) return acct::smsFailure(check);
        std::string password = ctx.field("newPassword");
        // Both ends are allowed: 6 and 20 pass, 5 and 21 are refused with "301". size() counts
        // bytes, not characters.
        if (password.size() < 6 || password.size() > 20) return refuse("301", "密码长度不低于6位不超过20位");
        // The new hash is stored before the sessions are revoked. The other way round, a sign-in
        // with the old password could slip in between and keep its session.
        ctx.server.members().setState(*id, "passwordHash", acct::passwordEntry(ctx.server, password));
        // Sessions opened with the old password end.
        ctx.server.members().revokeSessionsOf(*id);
        return Context::ok(true);
    });

    server.route(
        "POST", "/user/modifyPassword.action",
        [](const Context& ctx) {
            // Uses the same account key as loginUser, so wrong old passwords here and failed
            // sign-ins there add to one count, and a lock from either stops both.
            if (auto locked = acct::passwordLockRefusal(ctx.server, ctx.userId)) return *locked;
            bool right = acct::checkMemberPassword(ctx.server, ctx.userId, ctx.field("oldPassword"));
            acct::notePassword(ctx.server, ctx.userId, right);
            if (!right) return refuse("300", "旧密码不正确");
            std::string password = ctx.field("newPassword");
            if (password.size() < 6 || password.size() > 20) return refuse("301", "密码长度不低于6位不超过20位");
            ctx.server.members().setState(ctx.userId, "passwordHash", acct::passwordEntry(ctx.server, password));
            // The member's other sessions end with the old password; this one goes on.
            ctx.server.members().revokeSessionsOf(ctx.userId, ctx.token);
            return Context::ok(Json{{"code", "1"}, {"msg", "修改成功"}});
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/authentication.action",
        [](const Context& ctx) {
            std::string name = ctx.dataField("realName");
            std::string number = ctx.dataField("certificateNumber");
            if (name.empty() || number.empty()) return refuse("300", "真实姓名和证件号码不能为空");
            if (!acct::validResidentId(number)) return refuse("300", "身份证号码不正确");
            // Starting from the stored record keeps the member's other fields when the whole
            // record is put back.
            Json record = ctx.server.members().record(ctx.userId).value_or(Json::object());
            record["realName"] = name;
            record["certificateCode"] = "01";
            record["certificateName"] = "身份证";
            record["certificateNumber"] = number;
            record["idAuthentication"] = "1";
            ctx.server.members().put(std::move(record));
            return Context::ok(true);
        },
        RouteOptions::memberOnly());
}

// WeChat's OAuth access-token endpoint, as the sandbox plays it.
void registerAcctWechatRoutes(Server& server) {
    // Errors and results go out as bare JSON in WeChat's own shape, with "errcode" and "errmsg",
    // not in the envelope that Context::ok makes for the other routes.
    server.route(
        "GET", "/wechat/sns/oauth2/access_token",
        [](const Context& ctx) -> Reply {
            if (ctx.field("appid") != ctx.server.setting("wechatAppId"))
                return Json{{"errcode", 40013}, {"errmsg", "invalid appid"}};
            if (!sameSecret(ctx.field("secret"), ctx.server.setting("wechatAppSecret")))
                return Json{{"errcode", 40125}, {"errmsg", "invalid appsecret"}};
            if (ctx.field("grant_type") != "authorization_code")
                return Json{{"errcode", 40002}, {"errmsg", "invalid grant_type"}};
            std::string code = ctx.field("code");
            // Drawn before the code is looked at; if the code is refused, the token is never
            // stored and simply dropped.
            std::string token = randomHex(24);
            // Testing the code, marking it used and storing the token happen in one withState
            // call. Split into separate calls, two requests with the same code could both find it
            // unused.
            std::string openId = ctx.server.withState([&](Json& root) {
                Json& s = acct::accountState(root);
                Json& codes = s["wechatCodes"];
                auto it = codes.find(code);
                // The end test stands before the reads through the iterator, which would be
                // invalid for an unknown code. The age limit is inclusive: a code issued at 1000
                // still works at 1300 and is refused at 1301.
                if (code.empty() || it == codes.end() || (*it)["used"].get<bool>() ||
                    ctx.server.now() - (*it)["issuedAt"].get<double>() > 300)
                    return std::string();
                (*it)["used"] = true;
                std::string id = (*it)["openId"].get<std::string>();
                // WeChat accounts are kept under type "02", so the later login or registration
                // must send that thirdpartyType to find the token stored here.
                Json& account = s["thirdparty"][thirdpartyAccountKey("02", id)];
                account["type"] = "02";
                account["openId"] = id;
                // A new account has no list yet, and push_back needs an array. Later exchanges
                // append, so earlier tokens of the account stay valid.
                if (!account["accessTokens"].is_array()) account["accessTokens"] = Json::array();
                account["accessTokens"].push_back(token);
                // An existing binding is kept. A new account gets "", which thirdpartyBinding
                // reports as not bound.
                if (!account.contains("userId")) account["userId"] = "";
                return id;
            });
            // The empty string is the callback's sign for a refused code, whether unknown, used or
            // too old.
            if (openId.empty()) return Json{{"errcode", 40029}, {"errmsg", "invalid code"}};
            return Json{{"access_token", token},
                        {"expires_in", 7200},
                        {"refresh_token", randomHex(24)},
                        {"openid", openId},
                        {"scope", "snsapi_base,snsapi_userinfo"}};
        },
        RouteOptions::open());

    // For the simulator: a code for an open id, and the SMS log.
    server.route(
        "GET", "/sandbox/wechat/code",
        [](const Context& ctx) {
            return Json{{"code", issueWechatCode(ctx.server, ctx.field("openid"))}};
        },
        RouteOptions::open());
    server.route(
        "GET", "/sandbox/sms", [](const Context& ctx) { return smsLog(ctx.server); }, RouteOptions::open());
}

}  // namespace

void registerAccountRoutes(Server& server) {
    // Both load steps come before any route is registered, so the handlers find accounts and
    // password entries ready.
    loadAcctSignInData(server);
    acct::loadMembershipData(server);
    registerAcctSignInRoutes(server);
    registerAcctPasswordRoutes(server);
    registerAcctWechatRoutes(server);
    acct::registerMembershipRoutes(server);
}

Json smsLog(Server& server) {
    Json out = Json::array();
    for (const auto& e : server.accountRows().sms())
        out.push_back(Json{{"phone", e.phone}, {"purpose", e.purpose}, {"code", e.code}, {"text", e.text}});
    return out;
}

// Walks the log from its end, so the phone's last entry wins. The purpose isn't compared: after a
// "login" code and then a "bind" code, the "bind" code is returned.
std::optional<std::string> lastSmsCode(Server& server, const std::string& phone) {
    Json log = smsLog(server);
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if ((*it)["phone"] == phone) return (*it)["code"].get<std::string>();
    return std::nullopt;
}

// Makes codes older by moving their issue times back while the clock stays put. A WeChat code
// issued at 1000 and aged by 301 seconds reads 699, so at 1000 it is past the 300-second limit.
void ageSmsCodes(Server& server, int seconds) {
    // Opened before the first change so that it spans both the SMS rows and the WeChat codes.
    StateUnit unit(server.stateDatabase());
    server.accountRows().ageSms(seconds);
    server.withState([&](Json& root) {
        Json& codes = acct::accountState(root)["wechatCodes"];
        // "wechatCodes" is null until the first code is issued, and then there is nothing to age.
        if (codes.is_object())
            for (auto& [k, v] : codes.items()) v["issuedAt"] = v["issuedAt"].get<double>() - seconds;
        return 0;
    });
}

std::string issueWechatCode(Server& server, const std::string& openId) {
    std::string code = randomHex(16);
    server.withState([&](Json& root) {
        // The exchange route reads these three fields without defaults, so each code needs all of
        // them from the start.
        acct::accountState(root)["wechatCodes"][code] =
            Json{{"openId", openId}, {"issuedAt", server.now()}, {"used", false}};
        return 0;
    });
    return code;
}

// Gives "" both for an unknown account and for a known one not bound yet. It uses find, so a
// lookup doesn't create an entry.
std::string thirdpartyBinding(Server& server, const std::string& type, const std::string& openId) {
    return server.withState([&](Json& root) {
        Json& accounts = acct::accountState(root)["thirdparty"];
        auto it = accounts.find(thirdpartyAccountKey(type, openId));
        if (it == accounts.end()) return std::string();
        return it->value("userId", std::string());
    });
}

// Stores the hash only: the length rule and the ending of old sessions belong to the routes and
// don't happen here.
void setMemberPassword(Server& server, const std::string& userId, const std::string& password) {
    server.members().setState(userId, "passwordHash", acct::passwordEntry(server, password));
}

// Compares without asking for the lock or noting the result, so a call doesn't affect the member's
// failure count.
bool memberPasswordIs(Server& server, const std::string& userId, const std::string& password) {
    return acct::passwordMatches(server.members().state(userId, "passwordHash"), password);
}

}  // namespace sandbox
