/*
 * Prepares a camera code reader and its preview inside a view. Refused permission ends in an alert
 * and an empty result; otherwise the caller receives the session and preview, and the session is
 * not started here.
 */
#include "kit/widgets/CodeScan.h"

#include "platform/ui/AlertView.h"

std::optional<CodeScan> openCodeScan(ui::View& view, const gfx::Rect& window, std::vector<gfx::CodeSymbology> kinds,
                                     std::function<void(const std::vector<std::string>& codes)> onCodes) {
    auto& camera = ui::CodeCamera::shared();
    if (camera.permission == ui::CameraPermission::Restricted || camera.permission == ui::CameraPermission::Denied) {
        ui::AlertView::createWith("提示", "请在“设置-隐私-照片”选项中允许锦葵坊访问你的相机。", {}, "确定")->show();
        return std::nullopt;
    }
    // Focus settings are changed only while the lock is held. If it cannot be taken they stay as
    // they were and the scan still opens.
    if (camera.lockForConfiguration()) {
        camera.focusPointOfInterest = {0.5, 0.5};
        camera.continuousAutoFocus = true;
        camera.unlockForConfiguration();
    }
    CodeScan scan;
    scan.session = ui::CodeReaderSession::create();
    scan.session->addCameraInput();
    scan.session->metadataObjectTypes = std::move(kinds);
    scan.session->onCodes = std::move(onCodes);
    scan.preview = ui::ImageView::create(window);
    scan.preview->setContentMode(ui::ContentMode::ScaleAspectFill);
    scan.preview->setClipsToBounds(true);
    scan.preview->setImage(camera.picture());
    // Index 0 puts the preview behind the subviews already there, so they stay visible over the
    // picture.
    view.insertSubviewAt(scan.preview, 0);
    return scan;
}
