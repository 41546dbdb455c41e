/*
 * Collects a claim's description, photos and product link in a table of three sections and sends
 * them as one request. The controller holds the form's data: cells are filled from it in
 * cellForRowAtIndexPath and report changes back through their delegate methods. Adding a photo
 * goes through an action sheet to the image picker, and the table is reloaded after the pick. A
 * commit first ends editing, so that the link field hands over its text, then checks the fields
 * and sends. Status 200 locks the form and leads back once the result banner is done; other
 * outcomes leave it open for another try.
 */
#include "mall/guarantee/KXExpensiveApplyViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/comment/PhotoPick.h"
#include "mall/guarantee/KXExpensiveResultView.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr const char* kExpensiveApplyPage = "PageKXExpensiveApplyViewController";
// Each cell class has an identifier of its own, so a dequeued cell is of the class that the cast
// in cellForRowAtIndexPath expects.
constexpr const char* kExpensiveTextCellId = "textCell";
constexpr const char* kExpensivePhotoCellId = "photoCell";
constexpr const char* kExpensiveLinkCellId = "linkCell";
}  // namespace

KXExpensiveApplyViewController::KXExpensiveApplyViewController() { setTitle("申请贵就赔"); }

KXExpensiveApplyViewController::~KXExpensiveApplyViewController() {
    // Both completions given to sendBusy capture a bare `this`, so a claim still on its way is
    // cancelled before the members go.
    if (addRequest) addRequest->cancel();
    if (picker) picker->dismiss();
}

void KXExpensiveApplyViewController::loadView() {
    const auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    // Handed over weakly, because the controller itself owns the table.
    tableView->setDataSource(weakSelf<KXExpensiveApplyViewController>());
    tableView->setDelegate(weakSelf<KXExpensiveApplyViewController>());
    v->addSubview(tableView);
}

void KXExpensiveApplyViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kExpensiveApplyPage;
    auto commit = ui::Button::createWithType(ui::ButtonType::Custom);
    commit->setFrame({0, 0, 45, 44});
    commit->setTitleForState("提交", ui::ControlStateBit::Normal);
    commit->setTitleColorForState(navBarTitleColor().value_or(gfx::Color::black()), ui::ControlStateBit::Normal);
    commit->titleLabel()->setFont(gfx::Font::system(14));
    commit->testId = "claim-commit";
    commit->addTarget(
        weakSelf<KXExpensiveApplyViewController>(),
        [weak = weakSelf<KXExpensiveApplyViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->commitAction();
        },
        ui::ControlEvent::TouchUpInside);
    // Kept so that the busy callback and the reply can switch the button on and off.
    commitButton = commit;
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(commit));
}

std::shared_ptr<ui::TableViewCell> KXExpensiveApplyViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto me = weakSelf<KXExpensiveApplyViewController>();
    // Every row is filled anew from the controller's fields, since a reused cell may still show
    // older content. Text not yet entered is shown as empty.
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXExpensiveTextCell>(table.dequeueReusableCell(kExpensiveTextCellId));
        if (!cell) cell = KXExpensiveTextCell::create(kExpensiveTextCellId);
        cell->delegate = me;
        cell->setText(expensiveDesc.value_or(""));
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<KXExpensivePhotoCell>(table.dequeueReusableCell(kExpensivePhotoCellId));
        if (!cell) cell = KXExpensivePhotoCell::create(kExpensivePhotoCellId);
        cell->delegate = me;
        cell->setPhotos(photos);
        cell->setEnable(true);
        return cell;
    }
    // Section 2 is what remains, as numberOfSectionsInTableView returns 3.
    auto cell = std::dynamic_pointer_cast<KXExpensiveLinkCell>(table.dequeueReusableCell(kExpensiveLinkCellId));
    if (!cell) cell = KXExpensiveLinkCell::create(kExpensiveLinkCellId);
    cell->delegate = me;
    cell->setText(expensiveLink.value_or(""));
    return cell;
}

double KXExpensiveApplyViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == 0 ? 120 : ip.section == 1 ? 140 : 250;
}

// A clear strip that lets the grey background show as a gap between the sections; its height comes
// from heightForHeaderInSection.
std::shared_ptr<ui::View> KXExpensiveApplyViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto v = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 10});
    v->setBackgroundColor(std::nullopt);
    return v;
}

// Dragging closes the keyboard, and a link being edited is stored through
// expensiveLinkCellDidEndEditing.
void KXExpensiveApplyViewController::scrollViewDidEndDragging(ui::ScrollView&, bool) { view()->endEditing(true); }

void KXExpensiveApplyViewController::expensiveTextCellDidGetText(const std::string& text) {
    expensiveDesc = text;
    tableView->reloadData();
}

void KXExpensiveApplyViewController::expensiveLinkCellDidBeginEditing() {
    // The rows and gaps above the link row take 120 + 10 + 140 + 10 = 280 points. Scrolled by 250,
    // the row starts 30 below the top of the table, which keeps its text field away from the
    // keyboard at the bottom.
    tableView->setContentOffsetAnimated({0, 250}, true);
}

// Stored without a reload, as the cell already shows this text.
void KXExpensiveApplyViewController::expensiveLinkCellDidEndEditing(const std::string& text) { expensiveLink = text; }

void KXExpensiveApplyViewController::photoCellDidClickAddPhoto(KXExpensivePhotoCell&) {
    // Must come before the pick: the reload after it refills the link cell from `expensiveLink`,
    // and text still being typed would be replaced by the older value.
    view()->endEditing(true);
    auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::string("拍照"), {"相册"});
    sheet->completion = [weak = weakSelf<KXExpensiveApplyViewController>()](ui::ActionSheet& s, int index) {
        auto self = weak.lock();
        if (!self) return;
        // Numbered as the member sees them: 0 "拍照", 1 "相册", 2 "取消".
        int choice = index == s.destructiveButtonIndex ? 0 : index == s.cancelButtonIndex ? 2 : 1;
        self->actionSheetClickedButtonAtIndex(choice);
    };
    sheet->showInView(view());
}

void KXExpensiveApplyViewController::actionSheetClickedButtonAtIndex(int index) {
    if (index == 2) return;
    auto source = index == 0 ? sdk::ImagePickerSourceType::Camera : sdk::ImagePickerSourceType::PhotoLibrary;
    // Without a camera the picker would open on nothing.
    if (!sdk::ImagePicker::isSourceTypeAvailable(source)) {
        showAlert(index == 0 ? kNoCamera : "无法访问相册");
        return;
    }
    // `picker` is the holder that pickFullImage keeps the open picker in, which lets the
    // destructor close one that is still showing.
    pickFullImage(source, false, picker,
                  [weak = weakSelf<KXExpensiveApplyViewController>()](std::optional<gfx::Image> image) {
                      auto self = weak.lock();
                      if (!self) return;
                      // A cancelled pick brings no image. With four photos already held a further
                      // one is dropped, since the photo cell has no slot for it.
                      if (image && self->photos.size() < static_cast<size_t>(KXExpensivePhotoCell::kSlots))
                          self->photos.push_back(*image);
                      self->tableView->reloadData();
                  });
}

void KXExpensiveApplyViewController::photoCellDidClickDeletePhotoWithIndex(KXExpensivePhotoCell&, int index) {
    // The index is the slot's position, so one without a photo is ignored, such as 2 when there
    // are two photos. Erasing moves later photos down by one, and the reload brings the slots back
    // in line.
    if (index >= 0 && index < static_cast<int>(photos.size())) photos.erase(photos.begin() + index);
    tableView->reloadData();
}

// No completion is attached, so the member stays on the form with the entries kept.
void KXExpensiveApplyViewController::showAlert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXExpensiveApplyViewController::commitAction() {
    // Has to run before addExpensiveApply: the link field reports its text only when editing ends,
    // so a commit with the cursor still in it would check and send the previous link.
    view()->endEditing(true);
    tableView->setContentOffsetAnimated({0, 0}, true);
    addExpensiveApply();
}

void KXExpensiveApplyViewController::addExpensiveApply() {
    // A claim on its way or filed is not sent again.
    if (isSubmitting || submitted) return;
    // An earlier try that failed may have left its request here; it is cancelled before this one
    // starts.
    if (addRequest) addRequest->cancel();
    // The first missing item stops the claim with its own alert, so an untouched form asks just
    // for the description. Unset and empty text count alike.
    if (!expensiveDesc || expensiveDesc->empty()) return showAlert("请输入描述");
    if (photos.empty()) return showAlert("请选择图片");
    if (!expensiveLink || expensiveLink->empty()) return showAlert("请输入商品链接");
    addRequest = KXExpensiveAddRequest::create();
    addRequest->productSkuCode = productSKUCode;
    addRequest->productCode = productCode;
    addRequest->orderCode = orderCode;
    addRequest->desc = expensiveDesc;
    addRequest->compare_url = expensiveLink;
    addRequest->imgs = photos;
    sendBusy(
        addRequest, self(),
        [this](bool busy) {
            isSubmitting = busy;
            // Testing `submitted` as well keeps the button off after a filed claim whichever
            // callback runs last: this one would otherwise switch it on again when the request
            // stops being busy.
            if (commitButton) commitButton->setEnabled(!busy && !submitted);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithResponse(result.as<KXExpensiveAddResponse>(), error);
        });
}

// The error is not looked at. A missing reply or a status other than 200 counts as failure and
// leaves `submitted` false, so the member can try again.
void KXExpensiveApplyViewController::updateWithResponse(const std::shared_ptr<KXExpensiveAddResponse>& reply,
                                                        const std::optional<fnd::Error>&) {
    auto banner = KXExpensiveResultView::instance();
    if (reply && reply->status == 200) {
        // Filed once: "提交" stays off until the form has gone.
        submitted = true;
        if (commitButton) commitButton->setEnabled(false);
        banner->setSuccess(true);
        // Going back waits for the banner's completion, and nothing happens if the form is gone by
        // then.
        banner->showWithDurationCompletionHanlder(2.0, [weak = weakSelf<KXExpensiveApplyViewController>()] {
            if (auto self = weak.lock()) self->backToRootViewController();
        });
        return;
    }
    // Without a reply (the connection failed) the failure shows too.
    banner->setSuccess(false);
    banner->show();
}

void KXExpensiveApplyViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    // Searches from the bottom of the stack and pops all that lies above the first order detail.
    // With order detail, explanation, form on the stack, the explanation goes together with the
    // form.
    for (const auto& vc : nav->viewControllers())
        if (dynamic_cast<KXMallOrderDetailViewController*>(vc.get())) {
            nav->popToViewController(vc.get(), true);
            return;
        }
    // The banner delays this call, so another screen may be on top by now; a pop without the test
    // would remove that one instead.
    if (nav->topViewController().get() == this) nav->popViewController(true);
}
