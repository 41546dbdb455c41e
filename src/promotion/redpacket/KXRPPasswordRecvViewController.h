#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
class ImageView;
}  // namespace ui

// "红包特令": opens a group packet by its password.
class KXRPPasswordRecvViewController : public KXMallViewBaseController, public ui::TextFieldDelegate {
    FND_CREATE(KXRPPasswordRecvViewController)
public:
    KXRPPasswordRecvViewController();
    ~KXRPPasswordRecvViewController() override;

    std::shared_ptr<ui::TextField> psdTF;
    std::shared_ptr<ui::Button> recvBtn;
    std::shared_ptr<KXRecvRedpacketReq> request;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void recvRedpacket();
    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range,
                                                const std::string& replacement) override;
};

// "领取红包": a packet sent to the member, opened from the records.
class KXRecvRetpacketViewController : public KXMallViewBaseController {
    FND_CREATE(KXRecvRetpacketViewController)
public:
    ~KXRecvRetpacketViewController() override;

    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::ImageView> footerView, redpacketView;
    std::shared_ptr<ui::Label> nameLab, descLab;
    std::shared_ptr<ui::Button> recvBtn;
    std::shared_ptr<KXRedpacketInfo> redpacket;
    std::function<void(bool)> redpacketRecvCallback;
    std::shared_ptr<KXRecvRedpacketReq> request;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void recvRedpacket();
};

// "红包详情" of a packet nothing was received from: all taken, expired or already received.
class KXRPRecvFailedResultViewController : public KXMallViewBaseController {
    FND_CREATE(KXRPRecvFailedResultViewController)
public:
    std::shared_ptr<ui::ScrollView> contentView;
    std::shared_ptr<ui::ImageView> redpacketView;
    std::shared_ptr<ui::Label> nameLab, descLab, timeLab, errMsgLab;
    std::shared_ptr<ui::Button> checkBtn;
    std::shared_ptr<KXRedpacketInfo> redpacket;
    std::shared_ptr<KXRedpacketRecv> recv;

    void loadView() override;
    void viewDidLoad() override;
    void updateView();
    void checkList();
    void checkDetail();
};

// "红包详情" of a packet the member received: the coupons, send one back, share, home.
class KXRedpacketDetailViewController : public KXMallViewBaseController, public sdk::ShareServiceDelegate {
    FND_CREATE(KXRedpacketDetailViewController)
public:
    ~KXRedpacketDetailViewController() override;

    std::shared_ptr<ui::ScrollView> contentView;
    std::shared_ptr<ui::ImageView> redpacketView;
    std::shared_ptr<ui::Label> nameLab, descLab, timeLab, pointLab;
    std::shared_ptr<ui::Button> returnBtn, shareBtn, sendBtn;
    std::shared_ptr<KXRedpacketInfo> redpacket;
    std::shared_ptr<KXRedpacketRecv> recv;
    bool isRecvPacket = false;
    bool isShare = false;
    std::shared_ptr<KXGetRedpacketDetailReq> getDetailReq;

    void loadView() override;
    void viewDidLoad() override;
    void loadRedpacketDetail();
    void updateGetRedDetailResult(const RequestResult& result, const std::optional<fnd::Error>& error);
    void updateView();
    void returnNewRedpacket();
    void shareToFriends();
    void sendRedpacket();
    void completeAction();
    void didCloseShareSheet() override { isShare = false; }
};

namespace redpacket {
// Routes a receive reply: the detail page on success (200, or 0 as the request layer counts it),
// the failed page on 201 to 203, else the alert. `packet` is what the detail page shows.
void routeReceive(ui::ViewController& from, const RequestResult& result, const std::optional<fnd::Error>& error,
                  const std::shared_ptr<KXRedpacketInfo>& packet, const std::function<void()>& beforeDetail);
}  // namespace redpacket
