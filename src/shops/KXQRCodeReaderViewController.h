#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BilliardsTableInfoRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CodeCamera.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shops/KXQrcodeResultViewController.h"

namespace fnd {
class Timer;
}

// "二维码": reads one QR code at a time and sends it where it belongs: a sight's link to its
// tickets, a table code to the billiards screen of the table's state, a product code to the
// product card over the camera. Any other code is told apart with a message and scanning goes on.
class KXQRCodeReaderViewController : public KXMallViewBaseController,
                                     public KXQrcodeResultViewControllerDelegate,
                                     public ui::AlertViewDelegate {
    FND_CREATE(KXQRCodeReaderViewController)
public:
    KXQRCodeReaderViewController();
    ~KXQRCodeReaderViewController() override;

    using Code = std::map<std::string, std::string>;

    gfx::Rect scanRect;
    bool scanOver = false;  // one code at a time: set when a code is routed, cleared by startScan
    bool ledOn = false;
    bool upToDown = true;
    int num = 0;
    std::shared_ptr<ui::ImageView> lineImageView;
    std::shared_ptr<fnd::Timer> timer;
    std::shared_ptr<ui::ImageView> backImageView;
    std::shared_ptr<ui::View> maskView;
    std::shared_ptr<ui::Label> hintLabel;
    std::shared_ptr<ui::CodeReaderSession> session;
    std::shared_ptr<ui::ImageView> preview;  // the camera picture inside the scan window
    std::shared_ptr<BilliardsTableInfoRequest> tableInfoRequest;
    std::shared_ptr<BilliardsTableInfo> tableInfo;
    std::shared_ptr<ui::AlertView> retryAlert;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setupCamera();
    void startScan();
    void stopScan();
    void turnOnLed();
    void lineAnimation();
    void captureOutput(const std::vector<std::string>& codes);
    void handleScannerResult(const std::string& text);
    static Code decodeStr(const std::string& text);
    void getBilliardsTableInfoWithMerId(const std::string& merId, const std::string& btId);
    void getTableInfoFailedWithMsg(const std::string& message);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void resultViewControllerDidDismiss() override;
    void resultViewControllerDidCheckDetail(const std::string& goodsId) override;
    void resultViewControllerDidAddCart() override;

private:
    void routeTable(const RequestResult& result);
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // A code that leads nowhere: said once while it stays before the camera; scanning goes on.
    void unusable(const std::string& text, const std::string& message = "无法识别的二维码");
    // A code that was taken but could not be followed: the member is told and scanning restarts.
    void resume(const std::string& message, const std::string& code);
    std::string lastUnusable_;  // the last code that led nowhere
    std::string codeInFlight_;  // the table or product code being followed
};
