/*
 * Holds the member's record and keeps it between runs. initWithDictionary() and toDictionary()
 * share one field table; saveData() splits the result, with the record archived in the user
 * defaults and the token in the keychain, and getUserInfo() joins the two again. The login flag
 * follows the record: saving sets it, and reading with no record stored clears it.
 */
#include "core/KXUserInfo.h"

#include "core/Constants.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The sign-in token lives in the keychain store, never in the user defaults.
const char* const kTokenAccount = "token";
const char* const kTokenService = "vantoria.session";

// Pairs a dictionary key with a pointer to its field, so one table drives both reading and writing
// and a new text field needs just one entry.
struct UserTextField {
    const char* key;
    std::optional<std::string> KXUserInfo::*member;
};

// Reply keys in declaration order ("memberCardNumber" lands in `number`).
const UserTextField kUserTextFields[] = {
    {"userId", &KXUserInfo::userId},
    {"userName", &KXUserInfo::userName},
    {"nickName", &KXUserInfo::nickName},
    {"email", &KXUserInfo::email},
    {"realName", &KXUserInfo::realName},
    {"gender", &KXUserInfo::gender},
    {"birthday", &KXUserInfo::birthday},
    {"memberCardNumber", &KXUserInfo::number},
    {"certificateCode", &KXUserInfo::certificateCode},
    {"certificateName", &KXUserInfo::certificateName},
    {"certificateNumber", &KXUserInfo::certificateNumber},
    {"mobilePhone", &KXUserInfo::mobilePhone},
    {"points", &KXUserInfo::points},
    {"lastLoginTime", &KXUserInfo::lastLoginTime},
    {"promotersId", &KXUserInfo::promotersId},
    {"promotersUserId", &KXUserInfo::promotersUserId},
    {"isCompany", &KXUserInfo::isCompany},
    {"isAgency", &KXUserInfo::isAgency},
    {"idAuthentication", &KXUserInfo::idAuthentication},
    {"token", &KXUserInfo::token},
    {"enterpriseId", &KXUserInfo::enterpriseId},
};

// Only texts are taken: "120" under "points" is kept, the number 120 is not.
std::optional<std::string> userTextAt(const fnd::Value& d, const char* key) {
    auto it = d.find(key);
    if (it != d.end() && it->is_string()) return it->get<std::string>();
    return std::nullopt;
}

}  // namespace

std::shared_ptr<KXUserInfo> KXUserInfo::initWithDictionary(const fnd::Value& dict) {
    auto u = std::make_shared<KXUserInfo>();
    if (!dict.is_object()) return u;
    for (const auto& f : kUserTextFields) (*u).*(f.member) = userTextAt(dict, f.key);
    // Accepts the lower-case spelling as a fallback. toDictionary() writes only "mobilePhone", so
    // a saved record has one spelling.
    if (!u->mobilePhone) u->mobilePhone = userTextAt(dict, "mobilephone");
    // Level and type may arrive as text or as an integer; anything else leaves the field's
    // default. Both are written back as text, so 3 becomes "3" and is read here again.
    if (auto level = dict.find("userLevel"); level != dict.end()) {
        if (level->is_string())
            u->userLevel = fnd::longLongValue(level->get<std::string>());
        else if (level->is_number_integer())
            u->userLevel = level->get<int64_t>();
    }
    if (auto type = dict.find("userType"); type != dict.end()) {
        if (type->is_string())
            u->userType = static_cast<int32_t>(fnd::longLongValue(type->get<std::string>()));
        else if (type->is_number_integer())
            u->userType = type->get<int32_t>();
    }
    if (auto p = dict.find("policy"); p != dict.end() && p->is_object())
        u->insurancePolicy = std::make_shared<KXPolicy>(KXPolicy::fromDictionary(*p));
    if (auto l = dict.find("userLogo"); l != dict.end() && l->is_object())
        u->userLogo = std::make_shared<KXImageInfo>(KXImageInfo::fromDictionary(*l));
    return u;
}

fnd::Value KXUserInfo::toDictionary(bool includeToken) const {
    fnd::Value d = fnd::Value::object();
    for (const auto& f : kUserTextFields) {
        // Comparing member pointers picks out the token's entry whatever its key or place in the
        // table.
        if (!includeToken && f.member == &KXUserInfo::token) continue;
        if (auto& v = this->*(f.member)) d[f.key] = *v;
    }
    d["userLevel"] = std::to_string(userLevel);
    d["userType"] = std::to_string(userType);
    if (insurancePolicy) d["policy"] = insurancePolicy->toDictionary();
    if (userLogo) d["userLogo"] = userLogo->toDictionary();
    return d;
}

void KXUserInfo::saveData() {
    // The stored form leaves the token out; it goes to the keychain store.
    std::string archive = fnd::archiver::archive(fnd::Value{{"userInfo", toDictionary(false)}});
    // Archiving comes first so that a failure leaves the defaults, the keychain and the login flag
    // untouched.
    if (archive.empty()) return;
    auto& defaults = fnd::UserDefaults::standard();
    if (mobilePhone && !mobilePhone->empty()) defaults.setString(kPhoneNumber, *mobilePhone);
    // A record without a token leaves the stored one as it is; removing it takes setStoredToken()
    // with an empty optional.
    if (token) setStoredToken(token);
    defaults.setBool(kIsLogin, true);
    defaults.setData(kUserInfo, archive);
    defaults.synchronize();
}

// Gives nullptr only when no data is stored. Data that does not unarchive to a usable record
// yields a user with empty fields, still completed with the keychain token.
std::shared_ptr<KXUserInfo> KXUserInfo::getUserInfo() {
    auto& defaults = fnd::UserDefaults::standard();
    auto bytes = defaults.data(kUserInfo);
    if (!bytes) {
        // Every request reads the record; write only when the flag actually changes.
        auto flag = defaults.object(kIsLogin);
        if (!flag || *flag != fnd::Value(false)) {
            defaults.setBool(kIsLogin, false);
            defaults.synchronize();
        }
        return nullptr;
    }
    auto archive = fnd::archiver::unarchive(*bytes);
    fnd::Value dict = fnd::Value::object();
    if (archive && archive->is_object()) {
        auto it = archive->find("userInfo");
        if (it != archive->end() && it->is_object()) dict = *it;
    }
    auto user = initWithDictionary(dict);
    // saveData() leaves the token out of the archive, so it normally comes from the keychain; one
    // found in the archive wins.
    if (!user->token) user->token = storedToken();
    return user;
}

// Saves this record but takes the token and policy from the stored one, overwriting whatever this
// object held. They must be read before saveData() replaces the archive. With nothing stored, both
// are cleared, and the login flag that getUserInfo() set to false becomes true again on a
// successful save.
void KXUserInfo::updateUserInfo() {
    if (auto stored = getUserInfo()) {
        token = stored->token;
        insurancePolicy = stored->insurancePolicy;
    } else {
        token.reset();
        insurancePolicy.reset();
    }
    saveData();
}

// No logo gives nullopt, while a logo without address parts gives an empty text, so callers need
// to tell the two apart.
std::optional<std::string> KXUserInfo::portrait() const {
    if (!userLogo) return std::nullopt;
    return userLogo->defaultURL();
}

// Account and service together identify the entry. Reading, writing and removing must use the same
// pair, or a saved token is not found.
std::optional<std::string> KXUserInfo::storedToken() {
    return fnd::Keychain::shared().password(kTokenAccount, kTokenService);
}

void KXUserInfo::setStoredToken(const std::optional<std::string>& token) {
    if (token)
        fnd::Keychain::shared().setPassword(kTokenAccount, kTokenService, *token);
    else
        fnd::Keychain::shared().remove(kTokenAccount, kTokenService);
}
