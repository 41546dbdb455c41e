#pragma once
#include <optional>
#include <string>

#include "HttpKit/Member/KXActivateInfo.h"
#include "HttpKit/Member/KXCardType.h"

class KXCardActiveFourFiveRequest;
class KXOnlineBuycardReq;
class KXUserUpgradeRequest;

// The personal data of the membership forms (activation, card purchase,
// single-page purchase, upgrade) and how each form checks it and fills its
// request. Sex is 1 男, 0 女 and is sent as every form sends it ("M", "F").
struct MembershipForm {
    std::string userName, idNum, birthday;  // birthday "yyyy-MM-dd", empty until picked
    KXCardType cardInfo = KXCardType::residentIdCard();
    int sex = 0;
    std::string insuranceTypeCode, insuranceTypeName;

    // The birthday a request carries: from the ID number for the resident ID
    // card, else the picked one; nothing when there is none.
    std::optional<std::string> birthdayToSend() const;

    // The first failing check of an insured submission, or nothing.
    std::optional<std::string> activationCheck() const;
    std::optional<std::string> cardPurchaseCheck() const;  // trims userName first
    std::optional<std::string> upgradeCheck() const;       // trims userName first

    void fillActivation(KXCardActiveFourFiveRequest& request, const KXActivateInfo& info, bool insured) const;
    void fillCardPurchase(KXOnlineBuycardReq& request, const std::string& phone, const std::string& inviteCode,
                          bool insured) const;
    void fillSinglePagePurchase(KXOnlineBuycardReq& request, const std::string& phone,
                                const std::string& inviteCode) const;
    void fillUpgrade(KXUserUpgradeRequest& request, const std::string& mobilephone, bool insured) const;

private:
    std::string trimmedName() const;
};

// The checks of the sign-in forms, each answering the first failing message
// (in the form's order) or nothing. Lengths count UTF-16 units.
class AccountFormChecks {
public:
    // Quick sign-in "开始" (registered: -1 unknown, 0 new, 1 registered).
    static std::optional<std::string> quickSignIn(const std::string& phone, bool didSendCode, const std::string& code,
                                                  int64_t registered, const std::string& inviteCode);
    // Phone binding "开始".
    static std::optional<std::string> binding(bool didSendCode, const std::string& code, int64_t registered,
                                              const std::string& inviteCode);
    static std::optional<std::string> passwordSignIn(const std::string& name, const std::string& password);
    static std::optional<std::string> recoveryPhone(const std::string& phone);
    static std::optional<std::string> recoveryPassword(const std::string& code, const std::string& password,
                                                       const std::string& confirmation);
    static std::optional<std::string> passwordChange(const std::string& oldPassword, const std::string& newPassword,
                                                     const std::string& confirmation);
    static std::optional<std::string> realName(const std::string& name, const std::string& idNumber);
    // Activation step one; the card number is nothing until its field was edited.
    static std::optional<std::string> activationCard(const std::optional<std::string>& cardNumber,
                                                     const std::optional<std::string>& password);
    // Card purchase step one, "下一步".
    static std::optional<std::string> purchasePhoneStep(const std::string& phone, const std::string& code,
                                                        const std::string& inviteCode);
    // The single-page purchase form (after the consent).
    static std::optional<std::string> singlePagePurchase(const std::string& phone, const std::string& code,
                                                         const MembershipForm& form, const std::string& inviteCode);
};
