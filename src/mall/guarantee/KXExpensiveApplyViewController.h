/*
 * Declares the controller of the claim form, which serves as data source and delegate of its table
 * and as delegate of the three cells in it. The entries live in the controller, not in the cells,
 * so that a reload can rebuild the rows from them. `isSubmitting` and `submitted` together decide
 * whether a claim may be sent.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXExpensiveAddRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/guarantee/KXExpensiveLinkCell.h"
#include "mall/guarantee/KXExpensivePhotoCell.h"
#include "mall/guarantee/KXExpensiveTextCell.h"
#include "platform/ui/TableView.h"

namespace sdk {
class ImagePicker;
}
namespace ui {
class Button;
}

// "申请贵就赔": the claim form: explanation, pictures and the other shop's link.
class KXExpensiveApplyViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public KXExpensiveTextCellDelegate,
                                       public KXExpensiveLinkCellDelegate,
                                       public KXExpensivePhotoCellDelegate {
    FND_CREATE(KXExpensiveApplyViewController)
public:
    static constexpr const char* kNoCamera = "该设备不支持拍照";

    KXExpensiveApplyViewController();
    ~KXExpensiveApplyViewController() override;

    // Set by the screen that pushes the form and copied into the request as they are; the form
    // neither shows nor checks them.
    std::optional<std::string> orderCode, productCode, productSKUCode;
    std::shared_ptr<ui::TableView> tableView;
    // Unset until the text cell reports an entry; a claim is refused while it is unset or empty.
    std::optional<std::string> expensiveDesc;
    // Kept in slot order, so a slot's index is also the index here. The pick handler stops adding
    // at KXExpensivePhotoCell::kSlots.
    std::vector<gfx::Image> photos;
    std::optional<std::string> expensiveLink;
    // The latest claim sent, kept so that the next try or the destructor can cancel it.
    std::shared_ptr<KXExpensiveAddRequest> addRequest;
    std::shared_ptr<sdk::ImagePicker> picker;
    // Follows the busy callback of sendBusy; addExpensiveApply returns at once while it is true.
    bool isSubmitting = false;
    // A claim filed: the form takes no second one while it is still shown.
    bool submitted = false;
    // Null until viewDidLoad has run.
    std::shared_ptr<ui::Button> commitButton;

    void loadView() override;
    void viewDidLoad() override;

    void expensiveTextCellDidGetText(const std::string& text) override;
    void expensiveLinkCellDidBeginEditing() override;
    void expensiveLinkCellDidEndEditing(const std::string& text) override;
    void photoCellDidClickAddPhoto(KXExpensivePhotoCell& cell) override;
    void photoCellDidClickDeletePhotoWithIndex(KXExpensivePhotoCell& cell, int index) override;
    // The sheet's choice: 0 camera, 1 library, 2 cancel.
    void actionSheetClickedButtonAtIndex(int index);

    // The entry point for the button: it ends editing before it calls addExpensiveApply, which
    // takes the fields as they stand.
    void commitAction();
    void addExpensiveApply();
    void updateWithResponse(const std::shared_ptr<KXExpensiveAddResponse>& reply,
                            const std::optional<fnd::Error>& error);
    // Back to the order detail below, or one screen back when none lies below.
    void backToRootViewController() override;

    // One row per section, so the section number alone picks the cell and its height, and headers
    // can serve as gaps.
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

private:
    void showAlert(const std::string& message);
};
