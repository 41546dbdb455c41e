/*
 * Holds the working parts behind sign-in and membership: one-time SMS codes, password hashes and
 * lockouts, member lookup and creation, and checks of phone and document numbers. A code runs from
 * issueSms, which stores and sends it, to checkSms, which uses it up; smsFailure turns a failed
 * check into a reply. Passwords are compared by passwordMatches, while passwordLockRefusal and
 * notePassword keep a failure count that the caller has to consult and update around that
 * comparison. The count and the next member id live in the "account" part of the server state,
 * reached under withState.
 */
#include "sandbox/lib/routes/AccountState.h"

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/routes/Account.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace sandbox::acct {

namespace {

// Writes the high half of a byte first, so 0x2f becomes "2f" and a 32-byte hash becomes 64
// characters.
std::string acctHex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The salt goes in as the text it is stored as, without decoding its hex digits. Changing that,
// the digest or the output length would make the stored hashes stop matching.
std::string acctHash(const std::string& password, const std::string& salt, int iterations) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      std::max(1, iterations), EVP_sha256(), sizeof out, out);
    return acctHex(out, sizeof out);
}

// The clamp to 1..10,000,000 keeps a zero, negative or huge setting usable and makes the narrowing
// to int lossless.
int acctIterations(Server& server) {
    return static_cast<int>(std::clamp<std::int64_t>(server.limit("passwordIterations", 600000), 1, 10000000));
}

// A hashed entry of a clear password.
Json acctHashedEntry(const std::string& password, int iterations) {
    std::string salt = randomHex(16);
    return Json{{"salt", salt}, {"iterations", iterations}, {"hash", acctHash(password, salt, iterations)}};
}

std::string acctSixDigits(Server& server) { return server.randomness().digits(6); }

// Gives the opening words of the message, to which issueSms adds the code. A purpose not listed
// here gets the card activation wording, so a new purpose needs its own line.
const char* smsPurposeText(const std::string& purpose) {
    if (purpose == "login") return "您正在登录锦葵坊，验证码";
    if (purpose == "bind") return "您正在绑定手机号码，验证码";
    if (purpose == "recover") return "您正在找回密码，验证码";
    if (purpose == "buycard") return "您正在购买锦葵坊会员卡，验证码";
    return "您正在激活锦葵坊会员卡，验证码";
}

}  // namespace

// Creates the part on first use and replaces a value that is not an object. The reference points
// into root, so it must not outlive the withState call.
Json& accountState(Json& root) {
    Json& s = root["account"];
    if (!s.is_object()) s = Json::object();
    return s;
}

// Returns nothing when the code was sent and the refusal otherwise. With the default of one a
// minute, a second request 30 seconds after the first is refused, even for another purpose,
// because the count looks at the phone alone.
std::optional<Json> issueSms(Server& server, const std::string& phone, const std::string& purpose) {
    const double now = server.now();
    const auto perMinute = server.limit("smsPerMinute", 1);
    const auto perHour = server.limit("smsPerHour", 10);
    std::string code = acctSixDigits(server);
    std::string text;
    std::optional<Json> refused;
    {
        AccountRows& rows = server.accountRows();
        // The counts and the new entry under one lock: two sends at once never both pass the limit.
        StateUnit unit(server.stateDatabase());
        if (rows.smsSentSince(phone, now - 60) >= perMinute)
            refused = refuse("300", "验证码发送太频繁，请1分钟后再试");
        else if (rows.smsSentSince(phone, now - 3600) >= perHour)
            refused = refuse("300", "验证码发送次数过多，请1小时后再试");
        else {
            text = std::string(smsPurposeText(purpose)) + code + "，5分钟内有效。";
            rows.addSms(SmsEntry{0, phone, purpose, code, text, now, false, 0});
        }
    }
    // The text goes out after the block above has closed the state unit, so sending does not hold
    // it, and a refused request sends nothing.
    if (!refused) server.sentTextMessage(phone, text);
    return refused;
}

// The order of the tests decides the answer: a missing or used code is Wrong, then too many tries
// is Void, then age is Expired, and the code itself is compared last. Tries on a void or expired
// code are therefore not counted. Reading and updating the entry share one state unit, so two
// requests cannot both use up the same code.
SmsCheck checkSms(Server& server, const std::string& phone, const std::string& purpose, const std::string& code) {
    const double now = server.now();
    const auto wrongLimit = server.limit("smsWrongCodeLimit", 5);
    AccountRows& rows = server.accountRows();
    StateUnit unit(server.stateDatabase());
    // Only the latest code of a phone and purpose counts.
    auto e = rows.latestSms(phone, purpose);
    if (!e || e->used) return SmsCheck::Wrong;
    // With a limit of 5, the fifth wrong try still answers Wrong and brings the count to 5; from
    // the sixth on the answer is Void, even for the right code.
    if (e->wrong >= wrongLimit) return SmsCheck::Void;
    // A code exactly 300 seconds old is still accepted.
    if (now - e->issuedAt > kSmsCodeLifetimeSeconds) return SmsCheck::Expired;
    // An empty code counts as a wrong try too.
    if (code.empty() || !sameSecret(e->code, code)) {
        // Six digits are guessed in a million tries, not in a handful.
        ++e->wrong;
        rows.noteSmsCheck(*e);
        return SmsCheck::Wrong;
    }
    e->used = true;
    rows.noteSmsCheck(*e);
    return SmsCheck::Ok;
}

// Meant for a check that did not return Ok: the default branch would word Ok as an incorrect code.
Json smsFailure(SmsCheck check) {
    switch (check) {
        case SmsCheck::Expired:
            return refuse("300", "验证码已过期，请重新获取");
        case SmsCheck::Void:
            return refuse("300", "验证码错误次数过多，请重新获取");
        default:
            return refuse("300", "验证码不正确");
    }
}

// The length test comes first, so reading phone[0] is within bounds. Spaces, a "+86" prefix or
// dashes make the number invalid.
bool validPhone(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1') return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

// Returns a literal that lives as long as the program, or nullptr for an unknown code, so test the
// result before building a string from it.
const char* certificateTypeName(const std::string& code) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"01", "身份证"}, {"02", "护照"}, {"03", "军官证"}, {"04", "港澳通行证"}, {"05", "台胞证"}, {"99", "其他"}};
    for (const auto& [c, n] : kTypes)
        if (code == c) return n;
    return nullptr;
}

// A 15-digit number has no check character and needs only digits. An 18-character one has its
// first 17 digits weighted and summed, and the sum modulo 11 picks the expected last character.
// For 1 followed by sixteen zeros the sum is 7, and checks[7] is '5', so the number must end in 5.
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
    // A remainder of 2 calls for X, which people also type in lower case.
    char last = number[17] == 'x' ? 'X' : number[17];
    return checks[sum % 11] == last;
}

Json passwordEntry(Server& server, const std::string& password) {
    return acctHashedEntry(password, acctIterations(server));
}

Json pendingPasswordEntry(const std::string& password) { return Json{{"pending", password}}; }

// Handles both forms of an entry: clear text under "pending", or salt and hash. Null, as for a
// member without a password, and an object with neither form match no password.
bool passwordMatches(const Json& entry, const std::string& password) {
    if (!entry.is_object()) return false;
    if (auto pending = entry.find("pending"); pending != entry.end() && pending->is_string())
        return sameSecret(pending->get<std::string>(), password);
    if (!entry.contains("salt") || !entry.contains("hash")) return false;
    // Each entry keeps the count it was hashed with, so lowering the setting never locks anyone out.
    int iterations = entry.value("iterations", 2048);
    return sameSecret(entry["hash"].get<std::string>(),
                      acctHash(password, entry["salt"].get<std::string>(), iterations));
}

// The comparison runs first, on the entry as it was. A pending entry is then hashed from its own
// stored password, not from the one typed, so a wrong try converts it correctly too. The change is
// made in the caller's copy, which the caller must store.
bool checkPassword(Server& server, Json& entry, const std::string& password) {
    bool right = passwordMatches(entry, password);
    if (entry.is_object() && entry.contains("pending"))
        entry = acctHashedEntry(entry["pending"].get<std::string>(), acctIterations(server));
    return right;
}

bool checkMemberPassword(Server& server, const std::string& userId, const std::string& password) {
    Json entry = server.members().state(userId, "passwordHash");
    // Noted before the check, because checkPassword replaces the entry and "pending" is gone
    // afterwards. An entry that was already hashed is not written back.
    bool wasPending = entry.is_object() && entry.contains("pending");
    bool right = checkPassword(server, entry, password);
    if (wasPending) server.members().setState(userId, "passwordHash", entry);
    return right;
}

std::optional<Json> passwordLockRefusal(Server& server, const std::string& account) {
    const double now = server.now();
    // An account without recorded failures yields 0.0, which counts as a lock long over.
    double until = server.withState([&](Json& root) {
        const Json& failures = accountState(root)["passwordFailures"];
        if (!failures.is_object()) return 0.0;
        auto it = failures.find(account);
        return it == failures.end() || !it->is_object() ? 0.0 : it->value("lockedUntil", 0.0);
    });
    if (until <= now) return std::nullopt;
    // Rounded up, so 61 seconds left reads as 2 minutes and a running lock does not show 0.
    int minutes = static_cast<int>(std::ceil((until - now) / 60));
    return refuse("300", "密码错误次数过多，请" + std::to_string(minutes) + "分钟后再试");
}

// A right password erases the whole entry, the lock included. The caller therefore has to ask
// passwordLockRefusal first, or a right password would end a running lock.
void notePassword(Server& server, const std::string& account, bool right) {
    const double now = server.now();
    const auto limit = server.limit("passwordFailureLimit", 10);
    const auto lockSeconds = server.limit("passwordLockSeconds", 900);
    server.withState([&](Json& root) {
        Json& failures = accountState(root)["passwordFailures"];
        if (!failures.is_object()) failures = Json::object();
        if (right) {
            failures.erase(account);
            return 0;
        }
        Json& f = failures[account];
        if (!f.is_object()) f = Json::object();
        int count = f.value("count", 0) + 1;
        // With the defaults, the tenth failure in a row sets a lock of 900 seconds and restarts
        // the count at 0, so ten more failures are needed for the next lock.
        if (count >= limit) {
            f["lockedUntil"] = now + static_cast<double>(lockSeconds);
            count = 0;
        }
        f["count"] = count;
        return 0;
    });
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

// Walks through the members one by one. The empty number is turned away first because members
// without a card hold "" in this field and would match it.
std::optional<std::string> memberIdByCard(Server& server, const std::string& cardNumber) {
    if (cardNumber.empty()) return std::nullopt;
    for (const auto& id : server.members().userIds()) {
        auto record = server.members().record(id);
        if (record && record->value("memberCardNumber", std::string()) == cardNumber) return id;
    }
    return std::nullopt;
}

std::string addMember(Server& server, Json record, const std::string& password) {
    // Taking and advancing the number in one withState call keeps two sign-ups from getting the
    // same id. The first id is 300001.
    std::string id = server.withState([](Json& root) {
        Json& next = accountState(root)["nextUserId"];
        if (!next.is_number_integer()) next = 300001;
        int id = next.get<int>();
        next = id + 1;
        return std::to_string(id);
    });
    record["userId"] = id;
    // The cash coupons the member joins with are a movement of the ledger, on the statement from the
    // first day, not an opening the record holds.
    std::int64_t gift = 0;
    // Only plain digits count, and at most nine of them, so stoll can neither throw nor overflow.
    // "100" gives a gift of 100; an empty, signed or decimal value gives none.
    if (const auto points = record.value("points", std::string());
        !points.empty() && points.size() < 10 && points.find_first_not_of("0123456789") == std::string::npos)
        gift = std::stoll(points);
    record["points"] = "0";
    // Copied now, because the record is moved into the member store before the ledger note needs
    // the card number.
    const std::string card = record.value("memberCardNumber", std::string());
    Json state = Json::object();
    if (!password.empty()) state["passwordHash"] = passwordEntry(server, password);
    server.members().put(std::move(record), std::move(state));
    if (gift > 0)
        server.ledger().creditCouponsOnce(id, gift, "join-gift:" + id,
                                          card.empty() ? MoveNote{"会员注册", "新会员注册赠送现金券", ""}
                                                       : MoveNote{"会员卡", "激活会员卡赠送现金券 " + card, card});
    return id;
}

// The "points" of "100" become the joining gift once addMember has the record, and the empty
// userId is filled in there as well. Flags and levels are strings, not numbers or booleans.
Json newMemberRecord(const std::string& phone) {
    return Json{{"userId", ""},          {"userName", phone},     {"nickName", ""},          {"email", ""},
                {"realName", ""},        {"gender", ""},          {"birthday", ""},          {"memberCardNumber", ""},
                {"certificateCode", ""}, {"certificateName", ""}, {"certificateNumber", ""}, {"mobilePhone", phone},
                {"points", "100"},       {"lastLoginTime", ""},   {"promotersId", ""},       {"promotersUserId", ""},
                {"isCompany", "0"},      {"isAgency", "0"},       {"idAuthentication", "0"}, {"enterpriseId", ""},
                {"userLevel", "0"},      {"userType", "1"}};
}

// Takes the record by value, so the token lands in the copy returned and not in the caller's
// record.
Json withToken(Json record, const std::string& token) {
    record["token"] = token;
    return record;
}

}  // namespace sandbox::acct
