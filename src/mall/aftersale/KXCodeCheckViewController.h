#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/CodeCamera.h"
#include "platform/ui/ImageView.h"

namespace fnd {
class Timer;
}

// "扫码": reads one QR code or bar code with the camera and hands its text to didGetCode, then
// goes back. It does not interpret the code.
class KXCodeCheckViewController : public KXMallViewBaseController {
    FND_CREATE(KXCodeCheckViewController)
public:
    ~KXCodeCheckViewController() override;

    std::function<void(const std::string& code)> didGetCode;
    gfx::Rect scanRect;
    bool scanOver = false;
    std::shared_ptr<ui::CodeReaderSession> session;
    std::shared_ptr<ui::ImageView> preview;  // the camera picture inside the scan window
    std::shared_ptr<ui::ImageView> lineImageView;
    std::shared_ptr<fnd::Timer> timer;
    bool upToDown = true;
    int num = 0;
    bool ledOn = false;

    void setDidGetCode(std::function<void(const std::string&)> block) { didGetCode = std::move(block); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setupCamera();
    void startScan();
    void stopScan();
    void stopTimer();
    void lineAnimation();
    void turnOnLed();
    void captureOutput(const std::vector<std::string>& codes);
    void resultViewControllerDidDismiss() { startScan(); }
};
