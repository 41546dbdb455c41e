#pragma once
#include <functional>
#include <memory>

#include "platform/gfx/Image.h"
#include "platform/ui/ActionSheet.h"

namespace sdk {
class ImagePicker;
struct PickedMedia;
}  // namespace sdk

// Lets the member take a photo or pick one from the library (after the
// camera permission check) and hands the edited picture to the stored block.
class KXImageUtilGetter : public fnd::Object, public ui::ActionSheetDelegate {
public:
    static constexpr int kSheetTag = 200;
    static constexpr const char* kPickPhotoTitle = "选取照片";
    static constexpr const char* kTakePhotoTitle = "拍照";
    static constexpr const char* kCancelTitle = "取消";

    using Callback = std::function<void(const gfx::Image&)>;

    static std::shared_ptr<KXImageUtilGetter> sharedImageGetter();
    // Forgets the stored block and any open picker (tests).
    static void reset();

    Callback callback;

    // A given block replaces the stored one; shows the source sheet in the view.
    void getImageInViewCallback(const std::shared_ptr<ui::View>& view, Callback block = nullptr);

    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int) override {}
    void imagePickerControllerDidFinishPickingMediaWithInfo(sdk::ImagePicker& picker, const sdk::PickedMedia& media);
    void imagePickerControllerDidCancel(sdk::ImagePicker& picker);

    const std::shared_ptr<sdk::ImagePicker>& picker() const { return picker_; }

private:
    void showAlert(const std::string& message);
    std::shared_ptr<sdk::ImagePicker> picker_;
};
