/*
 * Holds the state of the quote screen and receives the answers of its table, cells, sheets, alerts
 * and text fields. carInfoList, carInfoKey and sessionId have to be set before the view loads,
 * because viewDidLoad sends the first request with them. Replies replace the item lists, member
 * input changes the items in place, and quotesChanged records whether the shown price still fits
 * them.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIAreaAndDriverInfo.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"
#include "HttpKit/Insurance/KXCIQuoteCalculateRequest.h"
#include "HttpKit/Insurance/KXCIQuoteRequest.h"
#include "core/Money.h"
#include "insurance/KXCICheckBoxCell.h"
#include "insurance/KXCITableViewQuoteCheckCell.h"
#include "insurance/KXCITableViewQuotePriceCell.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXKXMallOrderListFilterView;
namespace ui {
class Button;
class Label;
}  // namespace ui

// How the vehicle form in its supplementary mode hands back a changed list.
class AdditionInfoDelegate {
public:
    virtual ~AdditionInfoDelegate() = default;
    // Stores the list without asking for a price, so loadQuoteInfo has to follow for the change to
    // take effect.
    virtual void setCarInfoList(const KXCIFillTypeList& list) = 0;
    virtual void loadQuoteInfo() = 0;
};

// "精确报价": the insurance items of a package, coverage, start dates, compulsory insurance, driving
// area and named driver; every change is priced again before the member goes on to the recipient.
class KXCIQuoteViewController : public KXMallViewBaseController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate,
                                public ui::AlertViewDelegate,
                                public KXPickerToolViewDelegate,
                                public KXDatePickerViewDelegate,
                                public KXCITableViewQuotePriceDelegate,
                                public KXCITableViewQuoteCheckCellDelegate,
                                public KXCICheckBoxCellDelegate,
                                public AdditionInfoDelegate {
    FND_CREATE(KXCIQuoteViewController)
public:
    // The two alert tags must differ, because one delegate method handles both alerts.
    static constexpr int kQuoteFailedTag = 1024;
    static constexpr int kAmountTag = 1025;
    // Marks the check box cell for naming a driver; checkBoxCellIsChecked ignores cells with
    // another tag.
    static constexpr int kAssignDriverTag = 1033;

    KXCIQuoteViewController();
    ~KXCIQuoteViewController() override;

    KXCIFillTypeList carInfoList;
    std::string carInfoKey;
    std::string sessionId;
    std::optional<fnd::Value> packageTypeMap;
    std::shared_ptr<KXCIOwnerInfo> ownerInfo;
    // The package sent with the next quote request; filterQuote sets it from the selected tab.
    std::string quoteKey;
    // quoteAllList is the server's full list and goes into the order; quoteList is the part shown
    // as rows and sent for calculation. They share the same item objects, so an edit shows in
    // both.
    KXCIFillTypeList quoteAllList, quoteList, forceList, dateList;
    bool useForce = false;
    // Starts true, so that no order can be built before a reply has delivered a price.
    bool quotesChanged = true;
    std::shared_ptr<KXCIAreaAndDriverInfo> driverAreaInfo;
    // The item that an open sheet or amount box will write to. Null while the date sheet is open
    // means the driver's licence date, so it must be set or cleared before a sheet is shown.
    std::shared_ptr<KXCICarInfoFillType> handleFillType;
    Money marketPrice;
    Money points;
    std::shared_ptr<KXCIQuoteRequest> request;
    std::shared_ptr<KXCIQuoteCalculateRequest> calculateRequest;
    std::shared_ptr<KXPickerToolView> pickerView;
    // Null until dates() is first called; go through that method to show the sheet.
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<KXKXMallOrderListFilterView> filterView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Label> totalPriceLab, pointLab;
    std::shared_ptr<ui::Button> nextBtn;

    void loadView() override;
    void viewDidLoad() override;

    void setCarInfoList(const KXCIFillTypeList& list) override { carInfoList = list; }
    void loadQuoteInfo() override;
    void calculateFees();
    void nextAction();
    void filterQuote();
    void updateWithQuoteResponse(const std::shared_ptr<KXCIQuoteResponse>& reply,
                                 const std::optional<fnd::Error>& error);
    void updateWithCalculateResponse(const std::shared_ptr<KXCIQuoteCalculateResponse>& reply,
                                     const std::optional<fnd::Error>& error);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Must match the 48-point view built in viewForHeaderInSection, whose lower line is drawn at
    // 47.
    double heightForHeaderInSection(ui::TableView&, int) override { return 48; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void quoteCellDidClick(KXCITableViewQuotePriceCell& cell) override;
    void checkCellDidCheck(KXCITableViewQuoteCheckCell& cell) override;
    void checkBoxCellIsChecked(KXCICheckBoxCell& cell) override;
    void selectComplete(KXPickerToolView& sheet) override;
    void datePickerViewDidSelectDate(KXDatePickerView& sheet, fnd::Date date) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    // Names the rows of the third section by meaning, since their positions shift with the area
    // row and the driver check box.
    enum class DriverRow { Area, Assign, Name, Licence, Date, None };
    DriverRow driverRowAt(int row) const;
    void takeReply(const KXCIQuoteLists& reply);
    void markChanged();
    void refreshNextButton();
    void alert(const std::string& message);
    KXDatePickerView& dates();
    // Two flags rather than one, because a quote and a calculation can run at the same time, and
    // the end of one must not enable the button for the other.
    bool loading_ = false, calculating_ = false;
};
