#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// One receiver of a packet: name, amount, time and (for a packet to one friend) its state.
class KXRPRecvDetailCell : public KXBaseLineCell {
public:
    explicit KXRPRecvDetailCell(std::string reuseIdentifier);
    static std::shared_ptr<KXRPRecvDetailCell> create(std::string id) {
        return std::make_shared<KXRPRecvDetailCell>(std::move(id));
    }
    std::shared_ptr<KXRedpacketRecv> recv() const { return recv_; }
    void setRecv(const std::shared_ptr<KXRedpacketRecv>& recv);
    std::shared_ptr<ui::Label> nameLab, amountLab, timeLab, statusLab;
    void layoutSubviews() override;

private:
    std::shared_ptr<KXRedpacketRecv> recv_;
};

// "现金券红包": one packet with its receivers, and the follow-up the side and kind allow (share the
// password again, send another, send one back). `isOtherList` shows the header, count line and
// receivers only (KXRPOtherListViewController).
class KXRPRecvDetailViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    FND_CREATE(KXRPRecvDetailViewController)
public:
    KXRPRecvDetailViewController();
    ~KXRPRecvDetailViewController() override;

    std::string redpacketCode;
    bool isLuck = false;
    bool isShowSend = false;
    std::shared_ptr<KXGetRedpacketDetailReq> getDetailReq;
    std::shared_ptr<KXRedpacketInfo> packetDetail;
    std::vector<std::shared_ptr<KXRedpacketRecv>> recvList;
    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> followUpBtn;
    std::shared_ptr<ui::Label> noteLab;

    void loadView() override;
    void viewDidLoad() override;
    void loadRedpacketDetail();
    void updateGetRedDetailResult(const RequestResult& result, const std::optional<fnd::Error>& error);
    void continueShare();
    void sendAnother();
    void returnRedpacket();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(recvList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    bool isOtherList = false;
    void chooseFollowUp();
    void buildHeader();
};

// The receivers of a packet, opened from the failed-receive page: no follow-up.
class KXRPOtherListViewController : public KXRPRecvDetailViewController {
    FND_CREATE(KXRPOtherListViewController)
public:
    KXRPOtherListViewController();
};
