#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXCardType.h"
#include "account/CashierHandOver.h"
#include "account/MembershipForm.h"
#include "platform/foundation/Error.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/IndexPath.h"

namespace ui {
class Button;
class Label;
class TableView;
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui
class GWPickerView;
class KXCardTypeListViewControllerDelegate;
class KXCheckInsuranceDelegate;
class KXCustomNavItemViewController;
class KXDatePickerView;
class KXDatePickerViewDelegate;
class KXGetPolicyListRequest;
class KXLoginV2InputCell;
class KXOnlineBuyCardResp;
class KXLoginV2RadioCell;
class KXLoginV2SelectCell;
class KXSendCheckRequest;

// The pieces the membership forms share; each screen passes what differs.
namespace MembershipFormKit {

// The birthday sheet: made on first use, opened on the birthday or 1980-01-01.
void showBirthdaySheet(std::shared_ptr<KXDatePickerView>& sheet, const std::string& birthday,
                       std::weak_ptr<KXDatePickerViewDelegate> delegate, ui::TableView& form,
                       const ui::IndexPath& birthdayRow);

// Pushes the document-type list with the current type marked.
void pushCardTypeList(KXCustomNavItemViewController& screen, const KXCardType& current,
                      std::weak_ptr<KXCardTypeListViewControllerDelegate> delegate);

// Loads the insurance types of the given kind into the sheet and opens it for the row; the
// reply is dropped once the owner is gone.
void loadInsuranceTypes(std::shared_ptr<KXGetPolicyListRequest>& request, const std::string& type,
                        const std::shared_ptr<const void>& owner, std::weak_ptr<GWPickerView> sheet,
                        const ui::IndexPath& ip);

// The insurance terms to read (no listener).
void pushInsuranceTerms(KXCustomNavItemViewController& screen, const std::string& provision);
// The terms with the screen as the listener of their reading.
void pushTermsForConsent(KXCustomNavItemViewController& screen, std::weak_ptr<KXCheckInsuranceDelegate> delegate,
                         bool agreed);

// Alerts the hand-over's message, or pushes the cashier with it (in the screen's bar theme when themed).
void handToCashier(KXCustomNavItemViewController& screen, const CashierHandOver::Result& result, bool themed);
constexpr const char* kCardPurchaseFailedMessage = "在线购卡失败";
// The card purchase's answer: the error's message, "在线购卡失败" without a purchase reply, else
// the cashier. The single-page form titles the order with its name and leaves the cashier unthemed.
void answerCardPurchase(KXCustomNavItemViewController& screen, const std::shared_ptr<KXOnlineBuyCardResp>& reply,
                        const std::optional<fnd::Error>& error, bool singlePageForm);

// Sends the SMS code to the phone with the loading indicator up while it runs; `sent` runs
// when the server sent the code (and only while the owner lives).
void sendSmsCode(std::shared_ptr<KXSendCheckRequest>& request, const std::string& phone,
                 const std::shared_ptr<const void>& owner, std::function<void()> sent);

// The table of the insured forms, with the gift-insurance header.
std::shared_ptr<ui::TableView> insuredTable(const gfx::Rect& bounds, double s);
// Ends editing on a tap anywhere in the view (touches still go through).
void endEditingOnTap(ui::View& view);

// The footer of the insured forms: consent, confirm, "no insurance", the notice.
struct InsuredFooter {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Button> consent, confirm, decline;
    std::shared_ptr<ui::Label> fee, notice, noticeText;  // fee only when asked for
    void layout(double s) const;
};
struct InsuredFooterLook {
    const char* confirmTitle;
    const char* fee = nullptr;   // the fee line above the confirm button
    bool consentEnabled = true;  // false where it waits for an insurance type to be picked
};
InsuredFooter insuredFooter(double w, double s, const InsuredFooterLook& look, std::weak_ptr<void> target,
                            std::function<void()> consent, std::function<void()> confirm,
                            std::function<void()> decline);
// The same, wired to the screen's agreeAction, agreeActivating and dontNeedInsurance.
template <class Screen>
InsuredFooter insuredFooter(const std::weak_ptr<Screen>& weak, double w, double s, const InsuredFooterLook& look) {
    return insuredFooter(
        w, s, look, std::weak_ptr<void>(weak.lock()),
        [weak] {
            if (auto self = weak.lock()) self->agreeAction();
        },
        [weak] {
            if (auto self = weak.lock()) self->agreeActivating();
        },
        [weak] {
            if (auto self = weak.lock()) self->dontNeedInsurance();
        });
}

// The step screens' header (card number, phone check): the logo centred at `logoY`.
std::shared_ptr<ui::View> logoHeader(double w, double height, double logoY, double s);
// The header's close button.
std::shared_ptr<ui::Button> closeButton(std::string testId, std::weak_ptr<void> target, std::function<void()> action);
// Their "下一步" button.
std::shared_ptr<ui::Button> nextButton(const gfx::Rect& frame, std::weak_ptr<void> target,
                                       std::function<void()> action);

// The personal-data rows. The input row gets no selection highlight: on these forms a tap on it
// opens a sheet or edits the field, never a highlight.
std::shared_ptr<KXLoginV2InputCell> inputRow(ui::TableView& table, std::weak_ptr<ui::TextFieldDelegate> delegate);
std::shared_ptr<KXLoginV2RadioCell> sexRow(ui::TableView& table, int sex, std::function<void(int)> onChoice);
std::shared_ptr<KXLoginV2SelectCell> selectRow(ui::TableView& table, const std::string& title,
                                               const std::string& detail);

// The personal data as the forms check and send it.
MembershipForm personalForm(const std::string& userName, const std::string& idNum, const std::string& birthday,
                            const KXCardType& cardInfo, int sex, const std::string& insuranceTypeCode = {},
                            const std::string& insuranceTypeName = {});
// Keeps what was typed in the name (tag 101) or document-number (tag 102) field.
void keepTypedText(const ui::TextField& field, std::string& userName, std::string& idNum);

// Takes the insurance picked for row 0 while that row is shown; false when nothing was taken.
bool takeInsurancePick(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip, ui::TableView& table,
                       std::string& name, std::string& code, std::string& provision);

}  // namespace MembershipFormKit
