/*
 * Declares a form screen that is its own table data source, table delegate, text field delegate,
 * keyboard delegate and city picker delegate, so the callbacks of the whole form arrive at one
 * object. The table is a fixed layout of six sections with one row each, and the section number
 * tells the fields apart. Entered values live in optionals beside the cells that show them. The
 * reply to the owner record comes back through one method that takes both the response and an
 * optional error.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCICityInfo.h"
#include "HttpKit/Insurance/KXCIGetCarFillInfoListReq.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"
#include "insurance/KXCICityPickerView.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}

// "基本信息", the first step of car insurance: the insured city, plate, owner, mobile, ID number and
// e-mail; sends the owner record for the vehicle inputs and opens the vehicle form with them.
class KXCIBaseInfoViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public KXKeyboardHandlerDelegate,
                                   public KXCICityPickerViewDelegate {
    FND_CREATE(KXCIBaseInfoViewController)
public:
    KXCIBaseInfoViewController();
    ~KXCIBaseInfoViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXCICityPickerView> cityPicker;
    std::string city = "选择城市";
    std::shared_ptr<KXCICityInfo> cityInfo;
    // An empty optional means that no value is held, which is different from an empty string.
    std::optional<std::string> carNum, ownerName, phoneNum, idNum, email;
    std::shared_ptr<KXKeyboardHandler> keyboardHandler;
    std::shared_ptr<KXCIOwnerInfo> getCarFillInfoParam;
    std::shared_ptr<KXCIGetCarFillInfoListReq> request;
    std::shared_ptr<ui::Button> nextBtn;
    bool submitting = false;

    void loadView() override;
    void viewDidLoad() override;

    void nextAction();
    // The reply is a pointer and the error an optional, so both have to be tested before the
    // reply's contents are read.
    void updateWithResponse(const std::shared_ptr<KXCIGetCarFillInfoListResp>& reply,
                            const std::optional<fnd::Error>& error);

    // With six sections of one row, the row index is 0 throughout and carries no information; a
    // seventh field needs a new section here and a case wherever sections are told apart.
    int numberOfSectionsInTableView(ui::TableView&) override { return 6; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    // The 6 points above each section, with footers of 0, make the gaps between the rows.
    double heightForHeaderInSection(ui::TableView&, int) override { return 6; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    // Returning true lets a field give up focus whatever it contains, so leaving a field is never
    // blocked by its value.
    bool textFieldShouldEndEditing(ui::TextField&) override { return true; }
    void textFieldDidEndEditing(ui::TextField& field) override;

    void inputViewWillCoveredWithOffset(ui::View& inputView, double offset) override;
    void keyboardWillChangeFrame(const gfx::Rect&) override {}

    void selectComplete(KXCICityPickerView& picker) override;

private:
    void alert(const std::string& message);
    // One row per field, made once, so a field keeps what was typed in it.
    std::map<int, std::shared_ptr<ui::TableViewCell>> cells_;
};
