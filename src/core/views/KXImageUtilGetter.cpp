/*
 * Gets one picture from the user, out of the photo library or the camera, and hands it decoded to
 * a callback. getImageInViewCallback stores the callback and shows a sheet with the getter as
 * delegate; the sheet's button index then decides which picker is presented. The picker's finish
 * and cancel handlers dismiss it and release picker_. Users of the shared getter share one
 * callback and one picker, so a newer request replaces the earlier one's.
 */
#include "core/views/KXImageUtilGetter.h"

#include "platform/services/ImagePicker.h"
#include "platform/ui/AlertView.h"

namespace {
std::shared_ptr<KXImageUtilGetter>& sharedGetter() {
    static std::shared_ptr<KXImageUtilGetter> getter;
    return getter;
}
}  // namespace

std::shared_ptr<KXImageUtilGetter> KXImageUtilGetter::sharedImageGetter() {
    auto& g = sharedGetter();
    if (!g) g = std::make_shared<KXImageUtilGetter>();
    return g;
}

// An open picker is dismissed before the instance is let go; the next sharedImageGetter() call
// makes a new getter.
void KXImageUtilGetter::reset() {
    auto& g = sharedGetter();
    if (g && g->picker_) g->picker_->dismiss();
    g.reset();
}

void KXImageUtilGetter::getImageInViewCallback(const std::shared_ptr<ui::View>& view, Callback block) {
    // An empty block leaves the previous callback in place.
    if (block) callback = std::move(block);
    auto sheet = ui::ActionSheet::createWith("", self<KXImageUtilGetter>(), std::string(kCancelTitle), std::nullopt,
                                             {kPickPhotoTitle, kTakePhotoTitle});
    sheet->tag = kSheetTag;
    if (view)
        sheet->showInView(view);
    else
        sheet->show();
}

void KXImageUtilGetter::showAlert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

void KXImageUtilGetter::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    if (index == sheet.cancelButtonIndex || index < 0) return;
    auto picker = sdk::ImagePicker::make();
    // Indices follow the order of the titles given to the sheet: 0 picks a photo and keeps the
    // picker's default source, 1 takes one.
    if (index == 1) {
        auto status = sdk::ImagePicker::cameraAuthorizationStatus();
        if (status == sdk::CameraAuthorizationStatus::Restricted || status == sdk::CameraAuthorizationStatus::Denied) {
            showAlert("请在“设置-隐私-照片”选项中允许锦葵坊访问你的相机。");
            return;
        }
        if (!sdk::ImagePicker::isSourceTypeAvailable(sdk::ImagePickerSourceType::Camera)) {
            showAlert("相机不可用");
            return;
        }
        picker->sourceType = sdk::ImagePickerSourceType::Camera;
    } else if (index != 0) {
        return;
    }
    picker->allowsEditing = true;
    if (picker_) picker_->dismiss();
    picker_ = picker;
    // The getter owns the picker, so strong captures in the picker's handlers could form a cycle.
    // A result that arrives after either is gone is dropped.
    std::weak_ptr<KXImageUtilGetter> weak = self<KXImageUtilGetter>();
    std::weak_ptr<sdk::ImagePicker> weakPicker = picker;
    picker->present(
        [weak, weakPicker](const sdk::PickedMedia& media) {
            auto me = weak.lock();
            auto p = weakPicker.lock();
            if (me && p) me->imagePickerControllerDidFinishPickingMediaWithInfo(*p, media);
        },
        [weak, weakPicker] {
            auto me = weak.lock();
            auto p = weakPicker.lock();
            if (me && p) me->imagePickerControllerDidCancel(*p);
        });
}

void KXImageUtilGetter::imagePickerControllerDidFinishPickingMediaWithInfo(sdk::ImagePicker& picker,
                                                                           const sdk::PickedMedia& media) {
    picker.dismiss();
    // Compared first so that a late result from a replaced picker does not release its successor.
    if (picker_.get() == &picker) picker_.reset();
    if (media.mediaType != sdk::kMediaTypeImage) return;
    auto image = gfx::Image::decode(media.editedImageBytes);
    if (callback) {
        // Runs a copy, because the block may ask for another picture and so overwrite callback
        // during the call.
        auto fn = callback;
        fn(image);
    }
}

// The callback is not told of a cancel and stays stored.
void KXImageUtilGetter::imagePickerControllerDidCancel(sdk::ImagePicker& picker) {
    picker.dismiss();
    if (picker_.get() == &picker) picker_.reset();
}
