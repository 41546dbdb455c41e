/*
 * Checks account and membership input and copies it into requests. The check functions return the
 * message of the first rule that fails, or nullopt when the input may go on, so the order of the
 * tests decides what the user sees. The fill methods do no checking and write straight into a
 * request the caller owns. For a resident ID card the birthday is taken from the number; for other
 * card types the typed sex and birthday are used.
 */
#include "account/MembershipForm.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Member/KXActivateInfo.h"
#include "HttpKit/Member/KXCardActiveFourFiveRequest.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "core/StringValidation.h"
#include "platform/foundation/Text.h"

namespace {

// Both bounds are inclusive: with 6 and 20, lengths 6 and 20 pass while 5 and 21 fail. Length is
// counted in UTF-16 units, not bytes.
bool formLengthWithin(const std::string& text, size_t low, size_t high) {
    size_t n = fnd::u16len(text);
    return n >= low && n <= high;
}

std::optional<std::string> formIdCheck(const MembershipForm& f) {
    if (f.idNum.empty()) return std::string("证件号码不能为空");
    // The format test applies to resident ID cards only; for other card types a number that is not
    // empty is enough.
    if (f.cardInfo.isResidentIdCard() && !validateIDCardNumber(f.idNum)) return std::string("身份证号码不正确");
    return std::nullopt;
}

// Turns empty text into an absent value, so a request can tell "not given" from a given string.
std::optional<std::string> formNonEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

std::string MembershipForm::trimmedName() const { return fnd::trim(userName); }

// For a resident ID card the typed birthday is ignored, even if one was entered before the card
// type changed.
std::optional<std::string> MembershipForm::birthdayToSend() const {
    if (cardInfo.isResidentIdCard()) return getBirthdayForIDCard(idNum);
    return formNonEmpty(birthday);
}

std::optional<std::string> MembershipForm::activationCheck() const {
    // Tests the name as typed, which is also how fillActivation sends it.
    if (userName.empty()) return std::string("真实姓名不能为空");
    return formIdCheck(*this);
}

std::optional<std::string> MembershipForm::cardPurchaseCheck() const {
    if (insuranceTypeName.empty()) return std::string("请选择保险类型");
    // The trimmed name is tested, so a name made of spaces is refused here.
    if (trimmedName().empty()) return std::string("真实姓名不能为空");
    return formIdCheck(*this);
}

// Asks for the same things as cardPurchaseCheck, plus a card type code, which is tested before the
// number.
std::optional<std::string> MembershipForm::upgradeCheck() const {
    if (insuranceTypeName.empty()) return std::string("请选择保险类型");
    if (trimmedName().empty()) return std::string("真实姓名不能为空");
    if (!fnd::hasLength(cardInfo.certifacateCode)) return std::string("请选择证件类型");
    return formIdCheck(*this);
}

void MembershipForm::fillActivation(KXCardActiveFourFiveRequest& r, const KXActivateInfo& info, bool insured) const {
    r.memberCardNumber = info.memberCardNumber;
    r.realName = userName;
    r.setSex(sex);
    r.certificateCode = cardInfo.certifacateCode;
    r.certificateNumber = idNum;
    r.password = info.memberCardPassword;
    r.birthday = birthdayToSend();
    if (insured) {
        r.isBuyPolicy = "1";
        r.policyType = info.policyType;
    } else {
        // Clears what an earlier insured fill may have left, so the same request object can be
        // filled again without insurance.
        r.isBuyPolicy.reset();
        r.policyType.reset();
    }
}

void MembershipForm::fillCardPurchase(KXOnlineBuycardReq& r, const std::string& phone, const std::string& inviteCode,
                                      bool insured) const {
    // The trimmed name goes out only with insurance; without it the text is sent as typed.
    r.name = insured ? trimmedName() : userName;
    r.phone = phone;
    r.invitationCode = inviteCode;
    r.idCardType = cardInfo.certifacateCode;
    r.idCardNum = idNum;
    r.policyType = insured ? insuranceTypeCode : std::string("0");
    r.hasPolicy = insured ? "1" : "0";
    r.cardPrice = kCardPurchasePrice;
    r.productSkuCode = kCardPurchaseSku;
    // Cleared first because one branch below sets neither. A resident ID card sends no sex, and a
    // birthday only when insured; another card type sends both the sex and any typed birthday,
    // insured or not.
    r.sex.reset();
    r.birthday.reset();
    if (!cardInfo.isResidentIdCard()) {
        r.setSexValue(sex);
        r.birthday = formNonEmpty(birthday);
    } else if (insured) {
        r.birthday = getBirthdayForIDCard(idNum);
    }
}

// Writes neither policy, price nor product fields, so those keep whatever the request already
// held. With a resident ID card, sex and birthday are left unset.
void MembershipForm::fillSinglePagePurchase(KXOnlineBuycardReq& r, const std::string& phone,
                                            const std::string& inviteCode) const {
    r.name = userName;
    r.phone = phone;
    r.invitationCode = inviteCode;
    r.idCardType = cardInfo.certifacateCode;
    r.idCardNum = idNum;
    r.sex.reset();
    r.birthday.reset();
    if (!cardInfo.isResidentIdCard()) {
        r.setSexValue(sex);
        r.birthday = formNonEmpty(birthday);
    }
}

void MembershipForm::fillUpgrade(KXUserUpgradeRequest& r, const std::string& mobilephone, bool insured) const {
    r.orderType = "4";
    // Without insurance only the order type and this flag are written; the personal data is not
    // copied into the request.
    if (!insured) {
        r.isBuypolicy = "0";
        return;
    }
    r.isBuypolicy = "1";
    r.policyType = insuranceTypeCode;
    r.realName = trimmedName();
    r.certificateNumber = idNum;
    r.certificateCode = cardInfo.certifacateCode;
    r.sex = sex;
    r.birthday = birthdayToSend();
    r.mobilephone = mobilephone;
}

// The phone is tested first, then the rules of binding apply unchanged, so a change there affects
// quick sign-in too.
std::optional<std::string> AccountFormChecks::quickSignIn(const std::string& phone, bool didSendCode,
                                                          const std::string& code, int64_t registered,
                                                          const std::string& inviteCode) {
    if (!checkPhoneNumberValid(phone)) return std::string("请输入正确的手机号码");
    return binding(didSendCode, code, registered, inviteCode);
}

std::optional<std::string> AccountFormChecks::binding(bool didSendCode, const std::string& code, int64_t registered,
                                                      const std::string& inviteCode) {
    if (!didSendCode) return std::string("请先发送验证码");
    if (code.empty()) return std::string("请输入验证码");
    // An invite code is demanded only for a phone known to be new. With 1 or -1 an empty one
    // passes.
    if (registered == 0 && inviteCode.empty()) return std::string("请输入邀请码");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::passwordSignIn(const std::string& name, const std::string& password) {
    if (name.empty()) return std::string("手机号码或卡号不能为空");
    if (password.empty()) return std::string("密码不能为空");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::recoveryPhone(const std::string& phone) {
    if (!checkPhoneNumberValid(phone)) return std::string("请填写正确的手机号码");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::recoveryPassword(const std::string& code, const std::string& password,
                                                               const std::string& confirmation) {
    // The length test also covers an empty code, whose length is 0.
    if (fnd::u16len(code) != 6) return std::string("验证码不正确");
    if (password.empty()) return std::string("新密码不能为空");
    if (!formLengthWithin(password, 6, 20)) return std::string("密码格式不符号要求");
    if (confirmation != password) return std::string("两次密码不一致");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::passwordChange(const std::string& oldPassword,
                                                             const std::string& newPassword,
                                                             const std::string& confirmation) {
    // Each field goes through both tests before the next one is looked at. With a 3-character old
    // password and an empty new one, the length message for the old password wins.
    for (const std::string* field : {&oldPassword, &newPassword, &confirmation}) {
        if (field->empty()) return std::string("密码不能为空");
        if (!formLengthWithin(*field, 6, 20)) return std::string("密码长度不低于6位不超过20位");
    }
    if (confirmation != newPassword) return std::string("俩次密码不一致,请重新输入");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::realName(const std::string& name, const std::string& idNumber) {
    if (name.empty()) return std::string("真实姓名不能为空");
    if (idNumber.empty()) return std::string("证件号码不能为空");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::activationCard(const std::optional<std::string>& cardNumber,
                                                             const std::optional<std::string>& password) {
    if (!cardNumber) return std::string("请输入卡号");
    if (fnd::u16len(*cardNumber) != 12) return std::string("会员卡号必须是12位数字");
    // A missing password counts as length 0 and so gets the length message.
    if (!formLengthWithin(password.value_or(""), 6, 20)) return std::string("会员密码长度不低于6位不超过20位");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::purchasePhoneStep(const std::string& phone, const std::string& code,
                                                                const std::string& inviteCode) {
    if (!checkPhoneNumberValid(phone)) return std::string("请输入正确的手机号码");
    if (code.empty()) return std::string("请输入验证码");
    // Here the invite code is required of everyone, unlike in binding, where it depends on the
    // registration state.
    if (inviteCode.empty()) return std::string("请输入邀请码");
    return std::nullopt;
}

std::optional<std::string> AccountFormChecks::singlePagePurchase(const std::string& phone, const std::string& code,
                                                                 const MembershipForm& form,
                                                                 const std::string& inviteCode) {
    if (phone.empty()) return std::string("手机号码不能为空");
    if (fnd::u16len(code) != 6) return std::string("验证码不正确");
    if (form.userName.empty()) return std::string("真实姓名不能为空");
    // The ID message is returned as it is; the invite code is looked at only once the ID has
    // passed.
    if (auto id = formIdCheck(form)) return id;
    if (inviteCode.empty()) return std::string("邀请码不能为空");
    return std::nullopt;
}
