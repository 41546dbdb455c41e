/*
 * Runs the form on which a member applies to return or exchange one order line. The line comes in
 * through setOrderItem or setOrderGoods, and the page holds the answers itself: service type,
 * quantity, description and photos. Cells report changes through delegates, the page updates its
 * fields, and most changes reload the table so that the cells are filled from those fields again.
 * commitGoodsReturn checks the form, sends it and, on success, calls returnCallback and leaves.
 */
#include "mall/returns/KXGoodsReturnViewViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/comment/PhotoPick.h"
#include "mall/returns/KXGoodsRetGrayCell.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// The position is the value of serviceType_ and the index in the picker, so the order must not
// change by itself. The request carries the position plus one: 退货 goes out as 1 and 换货 as 2.
constexpr const char* kServiceTypes[] = {"退货", "换货"};
}

KXGoodsReturnViewViewController::~KXGoodsReturnViewViewController() {
    // Cancelling takes the loading indicator down with the exchange.
    if (returnRequest) returnRequest->cancel();
    // A photo picker may still be open when the page goes away, so it is closed along with it.
    if (picker_) picker_->dismiss();
}

// The order item comes first. A record without a usable id is passed over, so an item with an
// empty orderId still lets the goods record answer, and nullopt means that neither has one.
std::optional<std::string> KXGoodsReturnViewViewController::lineOrderId() const {
    if (orderItem && fnd::hasLength(orderItem->orderId)) return orderItem->orderId;
    if (orderGoods && fnd::hasLength(orderGoods->order_id)) return orderGoods->order_id;
    return std::nullopt;
}

std::optional<std::string> KXGoodsReturnViewViewController::lineId() const {
    if (orderItem && fnd::hasLength(orderItem->orderItemId)) return orderItem->orderItemId;
    if (orderGoods && fnd::hasLength(orderGoods->rec_id)) return orderGoods->rec_id;
    return std::nullopt;
}

// Goes by which record is present, not by whether its ids are filled. Without a record the result
// is 0, which commitGoodsReturn turns away.
int64_t KXGoodsReturnViewViewController::lineQuantity() const {
    if (orderItem) return orderItem->quantity;
    return orderGoods ? orderGoods->quantity : 0;
}

void KXGoodsReturnViewViewController::setOrderItem(const std::shared_ptr<KXMallOrderItem>& line) {
    // Setting the same line again must not undo a quantity the member has already changed.
    if (line == orderItem) return;
    orderItem = line;
    // A new line starts with all its pieces: a line of 3 opens with 3, and the member counts down
    // from there.
    quantity_ = lineQuantity();
}

void KXGoodsReturnViewViewController::setOrderGoods(const std::shared_ptr<KXMallOrderGoodsInfo>& goods) {
    if (goods == orderGoods) return;
    orderGoods = goods;
    // An order item already set keeps its quantity, so the item's count wins whichever setter is
    // called first.
    if (!orderItem) quantity_ = lineQuantity();
}

// Builds the page by hand as a table above a 44 high footer. With a screen 568 high the view is
// 504, the table takes 460 and the footer starts at 460.
void KXGoodsReturnViewViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    const double w = v->bounds().width(), h = v->bounds().height();
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setDataSource(weakSelf<KXGoodsReturnViewViewController>());
    tableView->setDelegate(weakSelf<KXGoodsReturnViewViewController>());
    v->addSubview(tableView);

    auto foot = ui::ImageView::create(gfx::Rect{0, h - 44, w, 44});
    foot->setImage(kitImage("g_ret_foot_bg"));
    // The footer is an image view holding buttons, so it has to accept touches for them to be
    // reached.
    foot->userInteractionEnabled = true;
    v->addSubview(foot);
    // The page owns the buttons and the buttons own these actions. A strong pointer in them would
    // form a cycle and keep the page from being destroyed.
    auto weak = weakSelf<KXGoodsReturnViewViewController>();
    const gfx::Image cancelImage = kitImage("g_ret_cancel");
    cancelButton = ui::Button::createWithType(ui::ButtonType::Custom);
    // The two buttons stand 15 to either side of the middle. In a footer 320 wide with pictures
    // 100 wide, this one runs from 45 to 145 and the other from 175 to 275.
    cancelButton->setFrame({w / 2 - 15 - cancelImage.size().width, (44 - cancelImage.size().height) / 2,
                            cancelImage.size().width, cancelImage.size().height});
    cancelButton->setBackgroundImageForState(cancelImage, ui::ControlStateBit::Normal);
    // Our picture carries no word of its own.
    cancelButton->setTitleForState("取消", ui::ControlStateBit::Normal);
    cancelButton->setTitleColorForState(gfx::Color::darkGray(), ui::ControlStateBit::Normal);
    cancelButton->setFont(gfx::Font::system(14));
    cancelButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->cancelAction();
    });
    foot->addSubview(cancelButton);
    const gfx::Image applyImage = kitImage("g_ret_apply");
    applyButton = ui::Button::createWithType(ui::ButtonType::Custom);
    applyButton->setFrame(
        {w / 2 + 15, (44 - applyImage.size().height) / 2, applyImage.size().width, applyImage.size().height});
    applyButton->setBackgroundImageForState(applyImage, ui::ControlStateBit::Normal);
    applyButton->setTitleForState("提交申请", ui::ControlStateBit::Normal);
    applyButton->setTitleColorForState(gfx::Color::red(), ui::ControlStateBit::Normal);
    applyButton->setFont(gfx::Font::system(14));
    applyButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->commitGoodsReturn();
    });
    foot->addSubview(applyButton);
}

void KXGoodsReturnViewViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("退/换货申请");
    // These identifiers must match the ones in cellForRowAtIndexPath, where the cast result is
    // used without a null check.
    tableView->registerCell("grayCell", [] { return KXGoodsRetGrayCell::create("grayCell"); });
    tableView->registerCell("numCell", [] { return KXGoodsRetNumCell::create("numCell"); });
    tableView->registerCell("descCell", [] { return KXGoodsRetTextCell::create("descCell"); });
    tableView->registerCell("photoCell", [] { return KXGoodsRetPhotoCell::create("photoCell"); });
    // Created here because the handler needs the page's view, and before viewWillAppear, which
    // uses it straight away.
    keyboardHandler = KXKeyboardHandler::createWithDelegateView(weakSelf<KXGoodsReturnViewViewController>(), view());
}

void KXGoodsReturnViewViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    keyboardHandler->startListen();
}

void KXGoodsReturnViewViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    keyboardHandler->stopListen();
    // The service type sheet is closed too, so it does not stay up after the page has left.
    if (pickerView) pickerView->dismissWithAnimation(true);
}

std::shared_ptr<ui::View> KXGoodsReturnViewViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto v = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 15});
    v->setBackgroundColor(gfx::Color::clear());
    return v;
}

double KXGoodsReturnViewViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // In row order: service type, quantity, description with its text box, photos. An index
    // outside the four gets 42.
    static constexpr double kHeights[] = {42, 42, 145, 120};
    return ip.row >= 0 && ip.row < 4 ? kHeights[ip.row] : 42;
}

// Fills the cells from the page's fields alone, so a reused cell shows the current answers.
// Delegates are set each time, since a dequeued cell may be a new one.
std::shared_ptr<ui::TableViewCell> KXGoodsReturnViewViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    switch (ip.row) {
        case 0: {
            auto cell = std::dynamic_pointer_cast<KXGoodsRetGrayCell>(table.dequeueReusableCell("grayCell"));
            cell->setNessary(true);
            cell->setIsGray(true);
            cell->setSelectable(true);
            cell->keyLab->setText("服务类型");
            // Any value other than 1 reads as the first type, which keeps the index inside the
            // array.
            cell->valueLab->setText(kServiceTypes[serviceType_ == 1 ? 1 : 0]);
            return cell;
        }
        case 1: {
            auto cell = std::dynamic_pointer_cast<KXGoodsRetNumCell>(table.dequeueReusableCell("numCell"));
            cell->delegate = weakSelf<KXGoodsReturnViewViewController>();
            cell->numLab->setText(std::to_string(quantity_));
            return cell;
        }
        case 2: {
            auto cell = std::dynamic_pointer_cast<KXGoodsRetTextCell>(table.dequeueReusableCell("descCell"));
            // Puts back the text last handed over by descCellDidGetText, which a reload would
            // otherwise lose.
            cell->setDescTxt(description_);
            cell->delegate = weakSelf<KXGoodsReturnViewViewController>();
            return cell;
        }
        default: {
            auto cell = std::dynamic_pointer_cast<KXGoodsRetPhotoCell>(table.dequeueReusableCell("photoCell"));
            cell->delegate = weakSelf<KXGoodsReturnViewViewController>();
            cell->setPhotos(photos);
            return cell;
        }
    }
}

void KXGoodsReturnViewViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The other rows handle touches in their own controls.
    if (ip.row != 0) return;
    table.deselectRowAtIndexPath(ip, true);
    // The sheet is built at the first tap and kept, so later taps just show it again.
    if (!pickerView) {
        pickerView = KXPickerToolView::create();
        pickerView->setDataSouce({kServiceTypes[0], kServiceTypes[1]});
        pickerView->setTitle(std::string("选择服务类型"));
        pickerView->delegate = weakSelf<KXGoodsReturnViewViewController>();
    }
    pickerView->showWithAnimation(true);
}

void KXGoodsReturnViewViewController::selectComplete(KXPickerToolView& sheet) {
    // Ignores an index outside 0 and 1 as well as the type already chosen, so the table is not
    // reloaded for nothing.
    if (sheet.currentIndex < 0 || sheet.currentIndex > 1 || sheet.currentIndex == serviceType_) return;
    serviceType_ = sheet.currentIndex;
    tableView->reloadData();
}

void KXGoodsReturnViewViewController::goodsRetNumberCellDidAddNumber(KXGoodsRetNumCell&) {
    // Stops at the line's quantity. For a line of 3, a count of 2 passes the test (2 <= 2) and
    // becomes 3, while 3 fails it (3 <= 2) and stays.
    if (quantity_ <= lineQuantity() - 1) ++quantity_;
    tableView->reloadData();
}

void KXGoodsReturnViewViewController::goodsRetNumberCellDidMinusNumber(KXGoodsRetNumCell&) {
    // Stops at one piece. A count of 0, from a line without pieces, is left at 0.
    if (quantity_ > 1) --quantity_;
    tableView->reloadData();
}

void KXGoodsReturnViewViewController::descCellDidGetText(KXGoodsRetTextCell&, const std::string& text) {
    if (!text.empty()) description_ = text;
}

// The sheet's action can come after the page has gone, so it holds the page weakly and does
// nothing then.
void KXGoodsReturnViewViewController::photoCellDidClickAddPhoto(KXGoodsRetPhotoCell&) {
    auto weak = weakSelf<KXGoodsReturnViewViewController>();
    auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::nullopt, {"拍照", "相册"});
    sheet->completion = [weak](ui::ActionSheet& s, int index) {
        auto self = weak.lock();
        if (!self || index == s.cancelButtonIndex) return;
        // The first button after cancel is 拍照 and opens the camera; the remaining one, 相册, opens
        // the library.
        self->pickPhoto(index == s.firstOtherButtonIndex() ? sdk::ImagePickerSourceType::Camera
                                                           : sdk::ImagePickerSourceType::PhotoLibrary);
    };
    sheet->showInView(view());
}

void KXGoodsReturnViewViewController::pickPhoto(sdk::ImagePickerSourceType source) {
    auto weak = weakSelf<KXGoodsReturnViewViewController>();
    pickFullImage(source, false, picker_, [weak](std::optional<gfx::Image> image) {
        auto self = weak.lock();
        if (!self) return;
        // The limit is checked when the picture arrives, so the list cannot grow past the cell's
        // slots however the picker was opened. No image leaves the list as it was.
        if (image && self->photos.size() < KXGoodsRetPhotoCell::kSlots) self->photos.push_back(*image);
        self->tableView->reloadData();
    });
}

void KXGoodsReturnViewViewController::photoCellDidClickDeletePhotoWithIndex(KXGoodsRetPhotoCell&, int index) {
    // The index is checked against the current list before erasing. Later photos move up: deleting
    // index 0 of three turns the old index 1 into 0, and the reload brings the cell into line.
    if (index >= 0 && index < static_cast<int>(photos.size())) photos.erase(photos.begin() + index);
    tableView->reloadData();
}

void KXGoodsReturnViewViewController::keyboardChangeFrame(const gfx::Rect& endFrame) {
    auto f = tableView->frame();
    // Ends the table where the keyboard begins. In a view 504 high, a keyboard of 216 leaves 288,
    // with no room kept for the footer, which the keyboard covers.
    tableView->setFrame({f.x(), f.y(), f.width(), view()->bounds().height() - endFrame.height()});
}

void KXGoodsReturnViewViewController::keyboardHide() {
    // Returns to the frame set in loadView, so the 44 must stay equal to the footer's height
    // there.
    tableView->setFrame({0, 0, view()->bounds().width(), view()->bounds().height() - 44});
}

// Dragging the table closes the keyboard, and ending the edit makes the description cell hand its
// text to the page.
void KXGoodsReturnViewViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXGoodsReturnViewViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Works from the page's fields, not from the cells, and stops at the first check that fails,
// before a request is made.
void KXGoodsReturnViewViewController::commitGoodsReturn() {
    // One application at a time: the button does nothing until the reply.
    if (isSubmitting) return;
    // Spaces and tabs alone count as no description.
    if (description_.find_first_not_of(" \t") == std::string::npos) {
        ui::AlertView::createWith("提示", "请输入问题描述", {}, "确定")->show();
        return;
    }
    // Whichever record the line came as, the application names its order, the line and the pieces.
    if (!lineOrderId() || !lineId() || quantity_ < 1) {
        ui::Hud::showToast("未找到要退换的商品");
        return;
    }
    returnRequest = KXMallOrderReturnRequest::create();
    returnRequest->order_id = lineOrderId();
    // Turns the zero-based choice into the request's numbering, so 0 becomes 1 and 1 becomes 2.
    returnRequest->refund_type = serviceType_ + 1;
    returnRequest->goods_id = lineId();
    returnRequest->return_number = quantity_;
    returnRequest->refund_desc = description_;
    returnRequest->attachments = photos;
    sendBusy(
        returnRequest, self(), [this](bool busy) { isSubmitting = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // A reply with another status counts as failure, even without an error. The page then
            // stays open with the form as filled in, so the member can submit again.
            if (!error && result.response && result.response->status == 200) {
                ui::Hud::showToast("售后服务申请成功");
                // Called before the pop, so the owner knows of the application by the time its
                // page comes back.
                if (returnCallback) returnCallback(true);
                if (auto nav = navigationController()) nav->popViewController(true);
                return;
            }
            ui::Hud::showToast(error ? error->domain : std::string("请求失败, 请稍后再试"));
        });
}
