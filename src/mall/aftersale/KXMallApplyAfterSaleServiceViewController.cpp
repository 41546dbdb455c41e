/*
 * Runs an after-sale form from first display to a filed request, for a new case or a change to an
 * existing one. Header, footer and photo cell report edits through delegate calls that land in
 * plain fields; commitAfterSaleInfo checks them, fills one reusable request, and
 * updateWithResponse handles the reply. Three lists must move together: picOriginalData holds the
 * pictures, slots their origin and load state, picData the buttons with the camera button first.
 * Changes to the pictures therefore end in rebuildPicData. In modify mode the record has to be set
 * before the view loads, because viewDidLoad copies its values into the fields.
 */
#include "mall/aftersale/KXMallApplyAfterSaleServiceViewController.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/guarantee/KXExpensiveResultView.h"
#include "platform/foundation/Queue.h"
#include "platform/services/ImagePicker.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

namespace {
constexpr const char* kFormPage = "PageKXMallApplyAfterSaleServiceViewController";
constexpr int64_t kContactIncomplete = 29901036, kMobileInvalid = 29901037;
constexpr double kResultSeconds = 2.0;
// Five photos plus the camera button make six entries, the count at which
// KXMallGetEvidencePictureCell hides its camera tile, so the two limits must change together.
constexpr size_t kFormMaxPhotos = 5;

void tellForm(const std::string& message) { ui::AlertView::createWith("提示", message, {}, "确定")->show(); }

// The pickers of the form's photos, kept while they are shown.
std::shared_ptr<sdk::ImagePicker>& formPicker() {
    // openPicker keeps only a local pointer, so its callbacks reach the picker through this
    // static, dismiss it and then empty the holder.
    static std::shared_ptr<sdk::ImagePicker> picker;
    return picker;
}
}  // namespace

KXMallApplyAfterSaleServiceViewController::~KXMallApplyAfterSaleServiceViewController() {
    // The request is created by the first submission that passes the checks, so it can still be
    // null here.
    if (request) request->cancel();
}

// Copies the address into the text fields that commitAfterSaleInfo checks. A null address is
// stored as null, but the four texts keep their earlier values. The footer receives addressInfo in
// viewDidLoad, so an address set before then is the one it starts with.
void KXMallApplyAfterSaleServiceViewController::setAddressInfo(const std::shared_ptr<KXAddressInfo>& info) {
    addressInfo = info;
    if (!info) return;
    contactName = info->realName.value_or("");
    contactMobile = info->mobile.value_or("");
    regionText = info->fullRegion();
    streetText = info->address.value_or("");
}

std::shared_ptr<ui::Button> KXMallApplyAfterSaleServiceViewController::addPhotoButton() {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame({10, 10, 50, 50});
    b->setImageForState(kitImage("mall_afterSaleCamera"), ui::ControlStateBit::Normal);
    b->testId = "aftersale-add-photo";
    return b;
}

gfx::Image KXMallApplyAfterSaleServiceViewController::imageThumbNailImageWith(const gfx::Image& picture) {
    // The same side as KXMallGetEvidencePictureCell::tileSide, so the thumbnail matches the tile
    // it is shown in.
    const double side = MainScreen::factor() * 64;
    return picture.scaledTo({side, side});
}

std::shared_ptr<ui::Button> KXMallApplyAfterSaleServiceViewController::thumbButton(const gfx::Image& picture) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setBackgroundImageForState(imageThumbNailImageWith(picture), ui::ControlStateBit::Normal);
    return b;
}

// Builds the button list afresh from picOriginalData. Entry 0 is the camera button, carried over
// from the old list, so photo i sits at picData[i + 1] and a list of one entry means no photos.
// The table does not exist before loadView, and setSaleInfo may run earlier, hence the check
// before reloading.
void KXMallApplyAfterSaleServiceViewController::rebuildPicData() {
    std::vector<std::shared_ptr<ui::Button>> list{picData.empty() ? addPhotoButton() : picData.front()};
    for (size_t i = 0; i < picOriginalData->size(); ++i) {
        auto b = thumbButton((*picOriginalData)[i]);
        b->testId = "aftersale-photo-" + std::to_string(i);
        list.push_back(b);
    }
    picData = std::move(list);
    if (tableView) tableView->reloadData();
}

void KXMallApplyAfterSaleServiceViewController::addPicture(const gfx::Image& picture) {
    // A picture that could not be read, or a sixth one, is dropped without a message.
    if (picture.isNull() || picOriginalData->size() >= kFormMaxPhotos) return;
    picOriginalData->push_back(picture);
    // A picked photo has no proof id and counts as loaded at once. The surface is read from the
    // stored element, since updatePicData later compares it with the elements of that list.
    slots.push_back(Slot{std::nullopt, true, picOriginalData->back().surface()});
    rebuildPicData();
}

// Puts a placeholder and an unloaded slot in place for each earlier proof, then swaps in the real
// pictures as they arrive. The grid thus has its full count from the start, in the order of the
// proofs.
void KXMallApplyAfterSaleServiceViewController::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    // Setting the same record again would append its proofs a second time.
    if (record == saleInfo) return;
    saleInfo = record;
    auto line = record ? record->useDetail() : nullptr;
    if (!line) return;
    for (auto& proof : line->proof) {
        // Each slot gets a picture of its own, so deletions in the browser can be told apart.
        const gfx::Image& art = kitImage("loading");
        gfx::Image placeholder = art.scaledTo(art.size());
        picOriginalData->push_back(placeholder);
        slots.push_back(Slot{proof->returnProofId, false, picOriginalData->back().surface()});
        auto weak = weakSelf<KXMallApplyAfterSaleServiceViewController>();
        auto id = proof->returnProofId;
        // The reply may come after the form has gone or after photos were deleted, so the callback
        // holds a weak reference and the proof id, not a position that could have shifted.
        ui::ImageLoader::shared().loadImage(
            proof->imageUrl.value_or(""), [weak, id](const gfx::Image& image, const std::optional<fnd::Error>&) {
                auto self = weak.lock();
                // After a failed load the slot stays unloaded, which makes commitAfterSaleInfo
                // leave that proof alone on the server.
                if (!self || image.isNull()) return;
                for (size_t i = 0; i < self->slots.size() && i < self->picOriginalData->size(); ++i) {
                    auto& slot = self->slots[i];
                    // Skipping loaded slots lets proofs that share an id, or have none, fill one
                    // slot each. If the member has deleted the proof, no slot matches and the
                    // image is discarded.
                    if (slot.proofId != id || slot.loaded) continue;
                    (*self->picOriginalData)[i] = image;
                    slot.loaded = true;
                    // The slot must follow the new surface; with the placeholder's surface left in
                    // it, updatePicData would take the picture for a deleted one.
                    slot.picture = (*self->picOriginalData)[i].surface();
                    self->rebuildPicData();
                    return;
                }
            });
    }
    rebuildPicData();
}

void KXMallApplyAfterSaleServiceViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Grouped);
    tableView->setDataSource(weakSelf<KXMallApplyAfterSaleServiceViewController>());
    tableView->setDelegate(weakSelf<KXMallApplyAfterSaleServiceViewController>());
    tableView->registerCell("MallGetEvidencePicture", [] { return KXMallGetEvidencePictureCell::create(); });
    v->addSubview(tableView);
}

void KXMallApplyAfterSaleServiceViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kFormPage;
    setTitle(isChange ? "修改售后服务" : "申请售后服务");
    if (saleInfo) {
        operationType = saleInfo->operationTypeValue();
        auto line = saleInfo->useDetail();
        // A record without a detail line, or a line without a quantity, gives 0, which
        // commitAfterSaleInfo refuses until a quantity is chosen.
        quantity = line ? static_cast<unsigned>(fnd::longLongValue(line->quantity.value_or("0"))) : 0;
        // The address is rebuilt from the record's contact fields and replaces any set earlier.
        // Only the id fields receive the codes here, which is why commitAfterSaleInfo can fall
        // back from code to id.
        auto info = KXAddressInfo::create();
        info->provinceName = saleInfo->contactProvinceName;
        info->provinceId = saleInfo->contactProvinceCode;
        info->cityName = saleInfo->contactCityName;
        info->cityId = saleInfo->contactCityCode;
        info->areaName = saleInfo->contactRegionName;
        info->areaId = saleInfo->contactRegionCode;
        info->address = saleInfo->contactAddress;
        info->realName = saleInfo->contactName;
        info->mobile = saleInfo->contactMobile;
        addressInfo = info;
        problemDescription = line ? line->remark.value_or("") : "";
        regionText = saleInfo->fullRegion();
        streetText = saleInfo->contactAddress.value_or("");
        contactName = saleInfo->contactName.value_or("");
        contactMobile = saleInfo->contactMobile.value_or("");
    } else {
        // A negative type means nothing chosen yet, and commitAfterSaleInfo stops on it.
        operationType = -1;
        quantity = 1;
    }
    // Without a record that has a detail line, and with no photo added, the list is still empty,
    // and the grid needs at least its camera button.
    if (picData.empty()) rebuildPicData();

    const double w = view()->bounds().width();
    headerView = KXMallApplyAfterSaleHeaderView::create(gfx::Rect{0, 0, w, 262});
    headerView->awake();
    headerView->delegate = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    headerView->setIsChange(isChange);
    if (saleInfo)
        headerView->setSaleInfo(saleInfo);
    else
        headerView->setReturnGoodsInfo(returnGoodsInfo);
    tableView->setTableHeaderView(headerView);

    footerView = KXMallApplyAfterSaleFooterView::create(gfx::Rect{0, 0, w, 230});
    footerView->awake();
    footerView->delegate = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    footerView->setAddressInfo(addressInfo);
    tableView->setTableFooterView(footerView);
}

void KXMallApplyAfterSaleServiceViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    submitButton = ui::Button::createWithType(ui::ButtonType::Custom);
    submitButton->setFrame({0, 0, 40, 20});
    submitButton->setTitleForState("提交", ui::ControlStateBit::Normal);
    submitButton->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    submitButton->setTitleColorForState(gfx::Color::whiteLevel(0.67), ui::ControlStateBit::Disabled);
    submitButton->setFont(gfx::Font::system(14));
    submitButton->testId = "aftersale-submit";
    // The button is made anew on each appearance, for example on return from the photo browser, so
    // its state has to be derived again from the two flags. Otherwise it would come back enabled
    // during a submission.
    submitButton->setEnabled(!isSubmitting && !submitted);
    auto weak = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    submitButton->addAction(ui::ControlEvent::TouchDown, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->commitAfterSaleInfo();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(submitButton));
}

std::shared_ptr<ui::TableViewCell> KXMallApplyAfterSaleServiceViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath&) {
    auto cell =
        std::dynamic_pointer_cast<KXMallGetEvidencePictureCell>(table.dequeueReusableCell("MallGetEvidencePicture"));
    cell->delegate = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    cell->setPicData(picData);
    return cell;
}

double KXMallApplyAfterSaleServiceViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The count includes the camera button and four entries fill a row: three photos give n = 4
    // and one row of 80, four photos give n = 5 and two rows, 160. Both are then multiplied by the
    // screen factor.
    const size_t n = picData.size();
    double h = 44;
    if (n >= 1 && n <= 4)
        h = 80;
    else if (n >= 5 && n <= 8)
        h = 160;
    else if (n >= 9 && n <= 12)
        h = 240;
    return h * MainScreen::factor();
}

void KXMallApplyAfterSaleServiceViewController::beginContentOffSet() {
    // A screen 480 high scrolls to 420, other heights to 320.
    const double y = MainScreen::bounds().height() == 480 ? 420 : 320;
    tableView->setContentOffsetAnimated({0, y}, true);
}

void KXMallApplyAfterSaleServiceViewController::informationOfReceiver(const std::string& text, int tag,
                                                                      const std::shared_ptr<KXAddressInfo>& info) {
    switch (tag) {
        case KXMallApplyAfterSaleFooterView::kNameTag:
            contactName = text;
            break;
        case KXMallApplyAfterSaleFooterView::kMobileTag:
            contactMobile = text;
            break;
        case KXMallApplyAfterSaleFooterView::kStreetTag:
            streetText = text;
            break;
        case KXMallApplyAfterSaleFooterView::kRegionTag:
            regionText = text;
            // A region reported without an address object changes the text only; the codes sent
            // later still come from the earlier addressInfo.
            if (info) addressInfo = info;
            // Takes back the mark that updateWithResponse sets when the server refuses the contact
            // details.
            footerView->markError(false);
            break;
        default:
            break;
    }
}

void KXMallApplyAfterSaleServiceViewController::getPicFromCamera() {
    auto weak = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    auto sheet = ui::ActionSheet::createWith("", {}, "取消", "照相机", {"相册"});
    sheet->completion = [weak](ui::ActionSheet& s, int index) {
        auto self = weak.lock();
        if (!self || index == s.cancelButtonIndex) return;
        // The camera entry sits in the sheet's destructive position, so that index maps to source
        // 1 and the remaining choice, the album, to 0.
        self->openPicker(index == s.destructiveButtonIndex ? 1 : 0);
    };
    sheet->showInView(view());
}

void KXMallApplyAfterSaleServiceViewController::getPicFromPhotoAlbum() { openPicker(0); }

void KXMallApplyAfterSaleServiceViewController::openPicker(int source) {
    const auto type = source == 1 ? sdk::ImagePickerSourceType::Camera : sdk::ImagePickerSourceType::PhotoLibrary;
    // On a device without the requested source, nothing opens and the form stays as it is.
    if (!sdk::ImagePicker::isSourceTypeAvailable(type)) return;
    auto picker = sdk::ImagePicker::make();
    picker->sourceType = type;
    picker->allowsEditing = true;
    formPicker() = picker;
    auto weak = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    picker->present(
        [weak](const sdk::PickedMedia& media) {
            // The picker is closed before the form is checked, so it goes away even when the form
            // no longer exists.
            if (auto p = formPicker()) p->dismiss();
            formPicker().reset();
            auto self = weak.lock();
            if (!self) return;
            // The picture as taken, not the edited crop.
            gfx::Image picture = media.file.empty() ? gfx::Image() : gfx::Image::fromFile(media.file);
            // The edited bytes serve only when there is no file or it cannot be read. If they fail
            // too, addPicture ignores the null picture.
            if (picture.isNull()) picture = gfx::Image::decode(media.editedImageBytes);
            self->addPicture(picture);
        },
        [] {
            if (auto p = formPicker()) p->dismiss();
            formPicker().reset();
        });
}

void KXMallApplyAfterSaleServiceViewController::jumpToBrowserFromIndex(unsigned) {
    auto browser = GWPhotoBrowserViewController::create();
    // The browser receives the shared list itself, not a copy, so a deletion made in that list is
    // already in picOriginalData when updatePicData runs.
    browser->setPicData(picOriginalData);
    browser->delegate = weakSelf<KXMallApplyAfterSaleServiceViewController>();
    presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser), true);
}

// Brings slots back in line after deletions in the browser. A slot survives if its surface is
// still among the photos; a lost slot with a proof id is noted for removal on the server, while a
// photo picked in this form just disappears. Slots keep their order, so they stay parallel to
// picOriginalData as long as the remaining photos keep theirs.
void KXMallApplyAfterSaleServiceViewController::updatePicData(std::vector<gfx::Image>& photos) {
    std::vector<Slot> kept;
    for (auto& slot : slots) {
        bool present = std::any_of(photos.begin(), photos.end(),
                                   [&slot](const gfx::Image& p) { return p.surface() == slot.picture; });
        if (present)
            kept.push_back(slot);
        else if (slot.proofId)
            removedProofIds.push_back(*slot.proofId);
    }
    slots = std::move(kept);
    rebuildPicData();
}

void KXMallApplyAfterSaleServiceViewController::commitAfterSaleInfo() {
    // Repeated taps are ignored while a request is under way and after the case has been filed.
    if (isSubmitting || submitted) return;
    // Editing ends before the checks, so text that a field reports on losing focus is taken into
    // account.
    if (auto window = view()->window()) window->endEditing(true);
    if (operationType < 0) return tellForm("请选择售后类型");
    if (quantity == 0) return tellForm("请选择申请数量");
    if (problemDescription.empty()) return tellForm("请输入问题描述");
    // One entry is the camera button alone. Placeholders count as photos here, so a case whose
    // pictures are still loading passes.
    if (picData.size() <= 1) return tellForm("请上传照片");
    if (contactName.empty()) return tellForm("请输入联系人姓名");
    if (contactMobile.empty()) return tellForm("请输入手机号");
    if (regionText.empty() || streetText.empty()) return tellForm("请输入收货信息");

    if (!request) request = KXApplyAfterSaleServiceReq::create();
    // The same request object serves every attempt, so the previous call is stopped and its JSON
    // cleared before the fields are filled again.
    request->cancel();
    request->jsonDictionary.reset();
    auto& r = *request;
    r.operationType = operationType;
    r.contactName = contactName;
    r.contactMobile = contactMobile;
    // Prefers the code field and falls back to the id, the only one of the two that viewDidLoad
    // fills from an existing case.
    auto codeOf = [](const std::optional<std::string>& code, const std::optional<std::string>& id) {
        return code ? code : id;
    };
    r.contactProvinceCode = addressInfo ? codeOf(addressInfo->province, addressInfo->provinceId) : std::nullopt;
    r.contactCityCode = addressInfo ? codeOf(addressInfo->city, addressInfo->cityId) : std::nullopt;
    r.contactRegionCode = addressInfo ? codeOf(addressInfo->region, addressInfo->areaId) : std::nullopt;
    r.contactAddress = streetText;
    r.quantity = quantity;
    r.remark = problemDescription;
    r.setIsUpdate(isChange);
    // The loop further down appends, so without this a second attempt would send the pictures of
    // the first one again.
    r.thumbPicArray.clear();
    if (returnGoodsInfo) {
        r.orderCode = orderCode;
        r.orderItemId = returnGoodsInfo->orderItemId;
    } else if (saleInfo) {
        auto line = saleInfo->useDetail();
        r.orderCode = saleInfo->orderCode;
        r.returnFlowCode = saleInfo->returnFlowCode;
        r.orderItemId = line ? line->orderItemId : std::nullopt;
        r.returnFlowDetailId = line ? line->returnFlowDetailId : std::nullopt;
        // Earlier proofs go (the pictures shown are uploaded again), except those whose picture
        // has not arrived: they stay on the server as they are, never replaced by the placeholder.
        std::vector<std::string> drop = removedProofIds;
        if (line)
            for (auto& proof : line->proof) {
                if (!proof->returnProofId) continue;
                // Take proofs A, B and C, where A was deleted, B has loaded and C has not. The
                // list starts as A, B is added, C is waiting and stays out, so delProofId becomes
                // "A,B" and B's picture is uploaded again below.
                bool waiting = std::any_of(slots.begin(), slots.end(), [&proof](const Slot& s) {
                    return s.proofId == proof->returnProofId && !s.loaded;
                });
                // Ids from removedProofIds are in the list already and must not appear twice.
                bool listed = std::find(drop.begin(), drop.end(), *proof->returnProofId) != drop.end();
                if (!waiting && !listed) drop.push_back(*proof->returnProofId);
            }
        std::string joined;
        for (auto& id : drop) joined += (joined.empty() ? "" : ",") + id;
        r.delProofId = joined.empty() ? std::nullopt : std::optional<std::string>(joined);
    }
    // Leaves out the placeholders of pictures that have not arrived, matching the proofs kept out
    // of delProofId above.
    for (size_t i = 0; i < picOriginalData->size(); ++i)
        if (i >= slots.size() || slots[i].loaded) r.thumbPicArray.push_back((*picOriginalData)[i]);

    // One submission at a time: the indicator shows and the button stays off until the reply.
    sendBusy(
        request, self(),
        [this](bool busy) {
            isSubmitting = busy;
            // Testing submitted as well keeps the button off after a successful filing, whether
            // this runs before or after the reply handler.
            if (submitButton) submitButton->setEnabled(!busy && !submitted);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithResponse(result, error);
        });
}

// Sorts the outcome into four cases: no usable reply, filed, contact details refused, and other
// refusals. Only a filed case sets submitted, so after the others the member can correct the form
// and send again.
void KXMallApplyAfterSaleServiceViewController::updateWithResponse(const RequestResult& result,
                                                                   const std::optional<fnd::Error>& error) {
    auto reply = result.as<KXAfterSaleServiceResponse>();
    if (!reply) {
        // No reply at all: the member is told, and the form stays as it was.
        if (error) {
            auto notice = KXExpensiveResultView::instance();
            notice->setSuccess(false);
            notice->setDesc(error->domain);
            notice->showWithDurationCompletionHanlder(kResultSeconds, nullptr);
        }
        return;
    }
    if (reply->status == 200) {
        // Filed once: "提交" stays off until the form has gone.
        submitted = true;
        if (submitButton) submitButton->setEnabled(false);
        auto notice = KXExpensiveResultView::instance();
        notice->setSuccess(true);
        notice->setDesc("可在售后服务中查看售后进度");
        // The strong reference keeps the form alive until the notice ends and the closure has run.
        auto me = self<KXMallApplyAfterSaleServiceViewController>();
        notice->showWithDurationCompletionHanlder(kResultSeconds, [me] {
            auto nav = me->navigationController();
            if (!nav) return;
            auto stack = nav->viewControllers();
            auto at = std::find(stack.begin(), stack.end(), me);
            if (at != stack.end() && at != stack.begin()) {
                // The screen beneath the form is taken out first, so that the pop skips it: with
                // A, B and the form on the stack, B is removed and the member lands on A. A form
                // at the bottom of the stack has nothing beneath it to remove.
                stack.erase(at - 1);
                nav->setViewControllers(stack, false);
            }
            nav->popViewController(true);
        });
        // The callbacks run at once, while the notice is still showing and before the form is
        // popped.
        if (updateCallback) updateCallback();
        if (applyCallback) applyCallback();
        return;
    }
    // These two codes concern the contact details, so the footer is marked instead of showing a
    // notice. The mark goes when a region is reported again.
    if (reply->code == kContactIncomplete || reply->code == kMobileInvalid) {
        footerView->markError(true);
        return;
    }
    auto notice = KXExpensiveResultView::instance();
    notice->setSuccess(false);
    // A refusal can arrive without an error object, and the notice then has an empty description.
    notice->setDesc(error ? error->domain : std::string());
    notice->showWithDurationCompletionHanlder(kResultSeconds, nullptr);
}
