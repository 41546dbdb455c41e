#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

class KXGetUserInfoRequest;
class KXPlaceholderTextView;
namespace fnd {
class Timer;
}
namespace ui {
class Button;
class Label;
class ImageView;
}  // namespace ui

// "特令红包": a group packet of cash coupons in up to 50 shares, opened by its password.
class KXLuckPacketCreateViewController : public KXMallViewBaseController,
                                         public ui::TextFieldDelegate,
                                         public ui::TextViewDelegate {
    FND_CREATE(KXLuckPacketCreateViewController)
public:
    KXLuckPacketCreateViewController();
    ~KXLuckPacketCreateViewController() override;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> inputView;
    std::shared_ptr<ui::TextField> totalField, numField;
    std::shared_ptr<KXPlaceholderTextView> grayView;
    std::shared_ptr<ui::Button> commitBtn;
    std::shared_ptr<ui::Label> balanceLab;
    std::shared_ptr<KXSendRedpacketReq> sendRequest;
    std::shared_ptr<KXRedpacketInfo> sendedPacketInfo;
    std::shared_ptr<KXGetUserInfoRequest> infoRequest;
    bool isSending = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void createPacket();
    void updateInfo();
    bool checkIsFilled() const;
    void updateWithRespone(const RequestResult& result, const std::optional<fnd::Error>& error);
    void backToRootViewController() override;

    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range,
                                                const std::string& replacement) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView&) override;
    void textViewDidBeginEditing(ui::TextView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;

    // Enabled exactly while 1 ≤ total ≤ balance and 1 ≤ count ≤ 50.
    void updateCommitButton(int64_t total, int64_t count);

private:
    std::shared_ptr<fnd::Timer> delayed_;
};

// "给朋友发红包": the group packet is made; on to its password card.
class KXSendLuckPacketViewController : public KXMallViewBaseController {
    FND_CREATE(KXSendLuckPacketViewController)
public:
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> sendBtn;
    std::shared_ptr<KXRedpacketInfo> sendedPacketInfo;

    void loadView() override;
    void viewDidLoad() override;
    void generateCode();
    void backToRootViewController() override;
};

// "群红包": the packet's password on a card that is shared as a picture.
class KXRPCodeGenerateViewController : public KXMallViewBaseController, public sdk::ShareServiceDelegate {
    FND_CREATE(KXRPCodeGenerateViewController)
public:
    KXRPCodeGenerateViewController();
    std::shared_ptr<KXRedpacketInfo> packetInfo;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::ImageView> frameView;
    std::shared_ptr<ui::Label> codeLab, totalLab;
    std::shared_ptr<ui::Button> shareBtn;
    bool isShare = false;

    void loadView() override;
    void viewDidLoad() override;
    void shareAction();
    void didCloseShareSheet() override { isShare = false; }
};
