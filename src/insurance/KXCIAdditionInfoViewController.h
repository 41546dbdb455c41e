/*
 * Declares a form whose table has one section for each entry of a field list and which acts as
 * delegate for its cells, its two sheets and the car brand screen. The handlers edit the list in
 * place, and done() passes it to the callback at most once.
 */
#pragma once
#include <functional>
#include <memory>

#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "insurance/KXCICarBrandListViewController.h"
#include "insurance/KXCIFillCarInfoCell.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// "信息补录": the fields the insurer needs before it can quote, rendered by their kind like the
// vehicle form; "完成" hands the edited list back. Presented in a navigation controller of its own.
class KXCIAdditionInfoViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public KXCIFillCarInfoCellDelegate,
                                       public KXPickerToolViewDelegate,
                                       public KXDatePickerViewDelegate,
                                       public KXCICarBrandListViewControllerDelegate {
    FND_CREATE(KXCIAdditionInfoViewController)
public:
    KXCIAdditionInfoViewController();
    ~KXCIAdditionInfoViewController() override;

    // The live list behind the table. Set it with setAdditionInfoList, which also records the
    // opening state.
    KXCIFillTypeList additionInfoList;
    // Gets the edited list; while it is empty, done() does nothing and the form stays usable.
    std::function<void(const KXCIFillTypeList&)> additionInputCallback;
    std::shared_ptr<ui::TableView> tableView;
    // Null until picker() is first called, as datePickerView is until datePicker().
    std::shared_ptr<KXPickerToolView> pickerView;
    std::shared_ptr<KXDatePickerView> datePickerView;
    std::shared_ptr<ui::Button> doneBtn;

    void setAdditionInfoList(const KXCIFillTypeList& list);
    void loadView() override;
    void viewDidLoad() override;
    // The back item closes the form without handing anything back.
    void backToRootViewController() override;
    void done();
    // True from the moment done() starts its single callback; nothing sets it back.
    bool handedBack() const { return handedBack_; }

    // The section number is also the index into additionInfoList, so each field has a section with
    // a single row.
    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(additionInfoList.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 6; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void didTextInputNext(int index) override;
    void didEidtCheckStatus(bool checked) override;
    void selectComplete(KXPickerToolView& sheet) override;
    void didSelectDate(fnd::Date date) override;
    void didSelectCarBrandType(const KXCICarBrandInfo& model) override;

private:
    // Both return a reference to a sheet kept in the public member, creating it if needed.
    KXPickerToolView& picker();
    KXDatePickerView& datePicker();
    // The fields as they were when the form opened, for didEidtCheckStatus.
    KXCIFillTypeList openedWith_;
    bool handedBack_ = false;
};
