/*
 * Declares a form screen that is at once data source and delegate of its own four-row table and
 * the delegate of the picker sheet, the keyboard handler and the photo, text and number cells.
 * Choices made in those views come back through the delegate methods. The service type, quantity
 * and description can be read from outside only through getters, while the order records, photos,
 * request and views are public fields.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallOrderGoodsInfo.h"
#include "HttpKit/Order/KXMallOrderItem.h"
#include "HttpKit/Returns/KXMallOrderReturnRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "kit/widgets/KXPickerToolView.h"
#include "mall/returns/KXGoodsRetNumCell.h"
#include "mall/returns/KXGoodsRetPhotoCell.h"
#include "mall/returns/KXGoodsRetTextCell.h"
#include "platform/services/ImagePicker.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// "退/换货申请": the older form that asks the mall portal to take back pieces of one order line for
// the money or for a new item, with a description and up to three photos.
class KXGoodsReturnViewViewController : public KXMallViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KXPickerToolViewDelegate,
                                        public KXKeyboardHandlerDelegate,
                                        public ReturnPhotoCellDelegate,
                                        public KXGoodsRetDescCellDelegate,
                                        public kxGoodsRetNumberCellDelegate {
    FND_CREATE(KXGoodsReturnViewViewController)
public:
    ~KXGoodsReturnViewViewController() override;

    // Change it through setOrderItem. A direct write to this public field runs none of the
    // setter's code, so quantity_ would keep the value of the earlier line.
    std::shared_ptr<KXMallOrderItem> orderItem;
    std::shared_ptr<KXMallOrderGoodsInfo> orderGoods;
    // Empty until set, and calling an empty std::function throws std::bad_function_call, so test
    // it before the call.
    std::function<void(bool)> returnCallback;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXPickerToolView> pickerView;
    std::shared_ptr<KXKeyboardHandler> keyboardHandler;
    // A plain vector sets no limit of its own, so the limit of three photos has to be kept by
    // whatever code appends here.
    std::vector<gfx::Image> photos;
    std::shared_ptr<KXMallOrderReturnRequest> returnRequest;
    std::shared_ptr<ui::Button> cancelButton, applyButton;
    bool isSubmitting = false;

    int serviceType() const { return serviceType_; }
    int64_t quantity() const { return quantity_; }
    // Returns a reference to the member, so copy the text if it must outlive the controller or a
    // later edit.
    const std::string& description() const { return description_; }

    // A different line also sets the quantity to the line's.
    void setOrderItem(const std::shared_ptr<KXMallOrderItem>& line);
    void setOrderGoods(const std::shared_ptr<KXMallOrderGoodsInfo>& goods);
    // Replaces the earlier callback, so the last one set is the one kept.
    void setReturnCallback(std::function<void(bool)> callback) { returnCallback = std::move(callback); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void commitGoodsReturn();
    void cancelAction();

    void selectComplete(KXPickerToolView& sheet) override;
    void keyboardChangeFrame(const gfx::Rect& endFrame) override;
    void keyboardHide() override;
    void photoCellDidClickAddPhoto(KXGoodsRetPhotoCell& cell) override;
    void photoCellDidClickDeletePhotoWithIndex(KXGoodsRetPhotoCell& cell, int index) override;
    void descCellDidGetText(KXGoodsRetTextCell& cell, const std::string& text) override;
    void goodsRetNumberCellDidAddNumber(KXGoodsRetNumCell& cell) override;
    void goodsRetNumberCellDidMinusNumber(KXGoodsRetNumCell& cell) override;

    // The count is fixed, so cellForRowAtIndexPath and heightForRowAtIndexPath must both answer
    // for rows 0 to 3.
    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 15; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    // The line applied for, whichever record the opener handed over.
    std::optional<std::string> lineOrderId() const;
    std::optional<std::string> lineId() const;
    int64_t lineQuantity() const;

private:
    void pickPhoto(sdk::ImagePickerSourceType source);
    int serviceType_ = 0;  // 0 return, 1 exchange
    int64_t quantity_ = 0;
    std::string description_;
    // Kept as a member so that a picker stored here stays alive after the method that stored it
    // returns.
    std::shared_ptr<sdk::ImagePicker> picker_;
};
