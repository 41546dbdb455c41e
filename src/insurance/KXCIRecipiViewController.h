/*
 * Declares the form's controller, which is data source and delegate of its own table and also
 * receives the callbacks of the text fields, keyboard handler, check box and city picker. The
 * quotation members pass through unchanged, while deliverInfo, insuredAddressIsSame and the city
 * members hold what is entered here. The number of sections follows from insuredAddressIsSame, so
 * a change to that flag needs a table reload.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCICarInfo.h"
#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "HttpKit/Insurance/KXCICityInfo.h"
#include "HttpKit/Insurance/KXCIDeliverInfo.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"
#include "core/Money.h"
#include "insurance/KXCICheckBoxCell.h"
#include "insurance/KXCICityPickerView.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

// "收件人信息": who receives the paper policy, where, and the insured person's ID-card address (by
// default the delivery address); passes the quotation on to the confirmation with the delivery record.
class KXCIRecipiViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate,
                                 public KXKeyboardHandlerDelegate,
                                 public KXCICheckBoxCellDelegate,
                                 public KXCICityPickerViewDelegate {
    FND_CREATE(KXCIRecipiViewController)
public:
    KXCIRecipiViewController();
    ~KXCIRecipiViewController() override;

    // The members from here to sessionid are filled by takeQuotation and copied to the
    // confirmation by nextAction; the form itself neither shows nor changes them.
    KXCIFillTypeList commercialInsureInfos, forceInsureInfos, insureDates;
    Money totalAmount, points;
    std::shared_ptr<KXCIOwnerInfo> ownerInfo;
    std::shared_ptr<KXCICarInfo> carInfo;
    std::string sessionid;

    // Created with the controller, so the callbacks dereference it without a null check. Replacing
    // it with null would break them.
    std::shared_ptr<KXCIDeliverInfo> deliverInfo = KXCIDeliverInfo::create();
    bool insuredAddressIsSame = true;
    // Display text only. The ids that belong to the choice are stored in deliverInfo by
    // selectComplete.
    std::string city = "选择城市";
    std::shared_ptr<KXCICityInfo> cityInfo;
    // This and the next two members are null until viewDidLoad creates them.
    std::shared_ptr<KXCICityPickerView> cityPicker;
    std::shared_ptr<KXKeyboardHandler> keyboardHandler;
    std::shared_ptr<ui::TableView> tableView;

    // The quotation as the quote screen hands it by name (texts for the amounts, records as JSON).
    void takeQuotation(const fnd::Value& params);

    void loadView() override;
    void viewDidLoad() override;
    // Checks the entries, completes deliverInfo and pushes the confirmation; without a navigation
    // controller nothing is pushed.
    void nextAction();

    // The insured person's address is the last section, number 5, so it can come and go without
    // renumbering the others.
    int numberOfSectionsInTableView(ui::TableView&) override { return insuredAddressIsSame ? 5 : 6; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        return ip.section == 4 ? 55 : 44;
    }
    // Must equal the height of the view built in viewForHeaderInSection.
    double heightForHeaderInSection(ui::TableView&, int) override { return 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void inputViewWillCoveredWithOffset(ui::View& inputView, double offset) override;
    void checkBoxCellIsChecked(KXCICheckBoxCell& cell) override;
    void selectComplete(KXCICityPickerView& picker) override;

private:
    void alert(const std::string& message);
    // One row per section, made once, so a field keeps what was typed in it.
    std::map<int, std::shared_ptr<ui::TableViewCell>> cells_;
};
