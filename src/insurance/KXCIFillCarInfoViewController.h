/*
 * Declares the vehicle form's controller, which is at once the data source and delegate of its
 * table and the receiver of results from cells, picker sheets and the model search. Whoever opens
 * it fills the public input lists and session fields first, because `viewDidLoad` already reads
 * both lists.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"
#include "insurance/KXCICarBrandListViewController.h"
#include "insurance/KXCIFillCarInfoCell.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// "车辆信息": one row for each vehicle input the server asked for, by its kind; when the required
// ones are filled it opens the quote with all inputs, the session and the packages.
class KXCIFillCarInfoViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public KXCIFillCarInfoCellDelegate,
                                      public KXPickerToolViewDelegate,
                                      public KXDatePickerViewDelegate,
                                      public KXCICarBrandListViewControllerDelegate {
    FND_CREATE(KXCIFillCarInfoViewController)
public:
    KXCIFillCarInfoViewController();
    ~KXCIFillCarInfoViewController() override;

    std::shared_ptr<KXCIOwnerInfo> ownerInfo;
    // The full set that is checked and handed to the quote, including inputs without a row.
    KXCIFillTypeList carInfoAllList;
    // The rows on screen, one section each. The transfer date joins or leaves this list as its
    // flag is ticked or cleared.
    KXCIFillTypeList carInfoFillList;
    std::string infoKey;
    std::string sessionId;
    std::optional<fnd::Value> packageTypeMap;
    // Passed to the model search as its key word when a row of kind 100 is tapped.
    std::string vichelSearchKey;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> nextBtn;
    std::shared_ptr<ui::View> footerView;
    // Null until a row first needs it; go through `picker()` to open it.
    std::shared_ptr<KXPickerToolView> pickerView;
    std::shared_ptr<KXDatePickerView> datePickerView;

    void loadView() override;
    void viewDidLoad() override;

    // The message that stops the submit, or nothing.
    std::optional<std::string> checkInputs() const;
    void nextEvent();

    // With one row to a section, the section number alone is the index into `carInfoFillList`, and
    // serves as the tag of cells and sheets too.
    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(carInfoFillList.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 6; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    // The end of text editing needs no override beside this one, as the cell has by then stored
    // the text.
    void didTextInputNext(int index) override;
    void didEidtCheckStatus(bool checked) override;
    void selectComplete(KXPickerToolView& sheet) override;
    void didSelectDate(fnd::Date date) override;
    void didSelectCarBrandType(const KXCICarBrandInfo& model) override;

private:
    KXPickerToolView& picker();
    KXDatePickerView& datePicker();
};
