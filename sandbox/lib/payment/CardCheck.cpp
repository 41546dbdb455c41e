/*
 * Decrypts the card fields of a request and decides whether the card can pay or guarantee.
 * cardRefusal reads the encrypted fields through cardFieldText, which hands the base64 text and
 * the desKey setting to the DES routine, and answers with the first check that fails. A field that
 * does not decrypt is refused with the same message as a malformed one.
 */
#include "sandbox/lib/payment/CardCheck.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/flight/FlightSchedule.h"

namespace sandbox {

namespace {

// Single DES sits in OpenSSL's legacy provider, loaded into a context of its own.
std::optional<std::string> cardDesDecrypt(const std::string& base64, const std::string& key) {
    // Built once, at the first call, and kept while the process runs. The default provider is
    // named too, because loading one provider by hand stops OpenSSL from adding the default by
    // itself.
    struct Legacy {
        OSSL_LIB_CTX* ctx = nullptr;
        EVP_CIPHER* cipher = nullptr;
        Legacy() {
            ctx = OSSL_LIB_CTX_new();
            if (ctx && OSSL_PROVIDER_load(ctx, "legacy") && OSSL_PROVIDER_load(ctx, "default"))
                cipher = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
            // Without the legacy provider the cipher stays null and the function returns nothing;
            // the error queue is left empty for other OpenSSL users on this thread.
            ERR_clear_error();
        }
    };
    static Legacy legacy;
    std::string bytes;
    if (!legacy.cipher || key.size() < 8 || !base64Decode(base64, bytes) || bytes.empty() || bytes.size() > 4096)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> c(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    std::string out(bytes.size() + 8, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // The first eight bytes of the key serve as both key and IV, hence the length check above. The
    // final step checks the padding, so a wrong key mostly ends here as nothing.
    bool ok = c && EVP_CipherInit_ex2(c.get(), legacy.cipher, k, k, 0, nullptr) == 1 &&
              EVP_CipherUpdate(c.get(), o, &n1, reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size())) == 1 &&
              EVP_CipherFinal_ex(c.get(), o + n1, &n2) == 1;
    if (!ok) {
        ERR_clear_error();
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

bool cardDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// Doubles every second digit from the right, less 9 when above 9: "18" gives 8 + 2 = 10 and
// passes. It expects digits, so cardDigits() must come first.
bool cardLuhn(const std::string& digits) {
    int sum = 0;
    bool twice = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int d = *it - '0';
        if (twice) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

// The card issuers the processor takes.
const std::set<std::string>& cardIssuerCodes() {
    static const std::set<std::string> codes{"553", "2",   "3",   "556", "557", "11",  "559", "560",
                                             "561", "562", "563", "564", "565", "566", "567", "568",
                                             "569", "570", "571", "8",   "10",  "6",   "7"};
    return codes;
}

}  // namespace

std::optional<std::string> cardFieldText(const Context& ctx, const char* name) {
    return cardDesDecrypt(ctx.field(name), ctx.server.setting("desKey"));
}

std::optional<std::string> cardRefusal(const Context& ctx, CardForm form) {
    auto field = [&](const char* name) { return cardFieldText(ctx, name); };
    auto issuer =
        form.issuerEncrypted ? field("creditCardType") : std::optional<std::string>(ctx.field("creditCardType"));
    if (!issuer || !cardIssuerCodes().count(*issuer)) return "暂不支持该发卡行的信用卡";
    auto number = field("creditCardNumber");
    if (!number || !cardDigits(*number) || number->size() < 13 || number->size() > 19 || !cardLuhn(*number))
        return "信用卡卡号有误";
    auto expiry = field("creditCardEffectiveDate");
    bool yearFirst = form.expiry == CardForm::Expiry::YearMonth;
    if (!expiry || expiry->size() != (yearFirst ? 6u : 4u) || !cardDigits(*expiry)) return "信用卡有效期有误";
    // "yyyyMM" either way; a two-digit year is of this century.
    std::string yearMonth = yearFirst ? *expiry : "20" + expiry->substr(2, 2) + expiry->substr(0, 2);
    // A "MMyy" expiry of "0927" is "202709" by now, so the month is at position 4 in both forms.
    int month = std::stoi(yearMonth.substr(4, 2));
    std::string today = FlightSchedule::dayOf(ctx.server.now());
    // Equal-length digit strings compare like numbers. The card holds through its expiry month:
    // "202709" is refused from October 2027.
    if (month < 1 || month > 12 || yearMonth < today.substr(0, 4) + today.substr(5, 2)) return "信用卡已过期";
    auto code = field("creditCardSeriesCode");
    if (!code || code->size() != 3 || !cardDigits(*code)) return "信用卡验证码有误";
    auto holder = field("creditCardHolderName");
    auto idNumber = field("creditCardHolderIDCardNumber");
    if (!holder || holder->empty() || !idNumber || idNumber->empty()) return "持卡人信息有误";
    // The processor's test card that is always declined.
    if (*number == "4000000000000002") return "信用卡余额不足";
    return std::nullopt;
}

}  // namespace sandbox
