#include "sandbox/lib/routes/AccountState.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/routes/Account.h"

#include <openssl/evp.h>

#include <chrono>
#include <random>

namespace sandbox::acct {

namespace {

constexpr int kPasswordRounds = 2048;

std::string acctHex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string acctHash(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kPasswordRounds, EVP_sha256(), sizeof out, out);
    return acctHex(out, sizeof out);
}

std::string acctSixDigits() {
    static std::mutex mu;
    static std::mt19937 gen{std::random_device{}()};
    std::lock_guard lock(mu);
    std::uniform_int_distribution<int> dist(0, 999999);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06d", dist(gen));
    return buf;
}

const char* smsPurposeText(const std::string& purpose) {
    if (purpose == "login") return "您正在登录锦葵坊，验证码";
    if (purpose == "bind") return "您正在绑定手机号码，验证码";
    if (purpose == "recover") return "您正在找回密码，验证码";
    if (purpose == "buycard") return "您正在购买锦葵坊会员卡，验证码";
    return "您正在激活锦葵坊会员卡，验证码";
}

}  // namespace

Json& accountState(Json& root) {
    Json& s = root["account"];
    if (!s.is_object()) s = Json::object();
    return s;
}

double sandboxNow(const Server& server) { return server.nowSeconds(); }

std::string issueSms(Server& server, const std::string& phone, const std::string& purpose) {
    std::string code = acctSixDigits();
    server.withState([&](Json& root) {
        Json& sms = accountState(root)["sms"];
        if (!sms.is_array()) sms = Json::array();
        std::string text = std::string(smsPurposeText(purpose)) + code + "，5分钟内有效。";
        sms.push_back(Json{{"phone", phone},
                           {"purpose", purpose},
                           {"code", code},
                           {"text", text},
                           {"issuedAt", sandboxNow(server)},
                           {"used", false}});
        return 0;
    });
    return code;
}

SmsCheck checkSms(Server& server, const std::string& phone, const std::string& purpose, const std::string& code) {
    return server.withState([&](Json& root) {
        Json& sms = accountState(root)["sms"];
        if (!sms.is_array()) return SmsCheck::Wrong;
        for (auto it = sms.rbegin(); it != sms.rend(); ++it) {
            Json& e = *it;
            if (e["phone"] != phone || e["purpose"] != purpose) continue;
            // Only the latest code of a phone and purpose counts.
            if (e["used"].get<bool>()) return SmsCheck::Wrong;
            if (sandboxNow(server) - e["issuedAt"].get<double>() > kSmsCodeLifetimeSeconds) return SmsCheck::Expired;
            if (code.empty() || !sameSecret(e["code"].get<std::string>(), code)) return SmsCheck::Wrong;
            e["used"] = true;
            return SmsCheck::Ok;
        }
        return SmsCheck::Wrong;
    });
}

Json smsFailure(SmsCheck check) {
    return check == SmsCheck::Expired ? refuse("300", "验证码已过期，请重新获取") : refuse("300", "验证码不正确");
}

bool validPhone(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1') return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

bool validResidentId(const std::string& number) {
    if (number.size() == 15) {
        for (char c : number)
            if (c < '0' || c > '9') return false;
        return true;
    }
    if (number.size() != 18) return false;
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        if (number[i] < '0' || number[i] > '9') return false;
        sum += (number[i] - '0') * weights[i];
    }
    char last = number[17] == 'x' ? 'X' : number[17];
    return checks[sum % 11] == last;
}

Json passwordEntry(const std::string& password) {
    std::string salt = randomHex(16);
    return Json{{"salt", salt}, {"hash", acctHash(password, salt)}};
}

bool passwordMatches(const Json& entry, const std::string& password) {
    if (!entry.is_object() || !entry.contains("salt") || !entry.contains("hash")) return false;
    return sameSecret(entry["hash"].get<std::string>(), acctHash(password, entry["salt"].get<std::string>()));
}

Json refuse(const std::string& status, const std::string& message) {
    Json r = Context::fail(status, message);
    r["suggestMsg"] = message;
    return r;
}

std::optional<std::string> memberIdByPhone(Server& server, const std::string& phone) {
    if (phone.empty()) return std::nullopt;
    auto record = server.members().recordByPhone(phone);
    if (!record) return std::nullopt;
    return jsonText((*record)["userId"]);
}

std::optional<std::string> memberIdByCard(Server& server, const std::string& cardNumber) {
    if (cardNumber.empty()) return std::nullopt;
    for (const auto& id : server.members().userIds()) {
        auto record = server.members().record(id);
        if (record && record->value("memberCardNumber", std::string()) == cardNumber) return id;
    }
    return std::nullopt;
}

std::string addMember(Server& server, Json record, const std::string& password) {
    std::string id = server.withState([](Json& root) {
        Json& next = accountState(root)["nextUserId"];
        if (!next.is_number_integer()) next = 300001;
        int id = next.get<int>();
        next = id + 1;
        return std::to_string(id);
    });
    record["userId"] = id;
    Json state = Json::object();
    if (!password.empty()) state["passwordHash"] = passwordEntry(password);
    server.members().put(std::move(record), std::move(state));
    return id;
}

Json newMemberRecord(const std::string& phone) {
    return Json{{"userId", ""},          {"userName", phone},     {"nickName", ""},          {"email", ""},
                {"realName", ""},        {"gender", ""},          {"birthday", ""},          {"memberCardNumber", ""},
                {"certificateCode", ""}, {"certificateName", ""}, {"certificateNumber", ""}, {"mobilePhone", phone},
                {"points", "100"},       {"lastLoginTime", ""},   {"promotersId", ""},       {"promotersUserId", ""},
                {"isCompany", "0"},      {"isAgency", "0"},       {"idAuthentication", "0"}, {"enterpriseId", ""},
                {"userLevel", "0"},      {"userType", "1"}};
}

Json withToken(Json record, const std::string& token) {
    record["token"] = token;
    return record;
}

}  // namespace sandbox::acct
