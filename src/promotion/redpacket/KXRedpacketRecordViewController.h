#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"

namespace ui {
// Forward declarations are enough for the shared_ptr members; code that uses these views includes
// their headers.
class Button;
class ImageView;
class Label;
class SegmentedControl;
}  // namespace ui

class KXRPRecordHeaderViewDelegate {
public:
    virtual ~KXRPRecordHeaderViewDelegate() = default;
    // YES when the received tab is chosen.
    virtual void didSwitchRedpacketRecordType(bool received) {}
};

// The records' header: the two tabs and the tab's totals.
class KXRPRecordHeaderView : public ui::View {
    FND_CREATE(KXRPRecordHeaderView)
public:
    explicit KXRPRecordHeaderView(const gfx::Rect& frame);
    // Weak because the controller owns the header; a strong pointer back would keep both alive.
    std::weak_ptr<KXRPRecordHeaderViewDelegate> delegate;
    std::shared_ptr<ui::SegmentedControl> segment;
    std::shared_ptr<ui::Label> countLab, countDescLab, totalLab, totalDescLab;
    // Builds the subviews (after create, so the segment can hold the header weakly).
    void build();
};

// One packet of the records.
class KXRPRecordCell : public KXBaseLineCell {
public:
    explicit KXRPRecordCell(std::string reuseIdentifier);
    static std::shared_ptr<KXRPRecordCell> create(std::string id) {
        return std::make_shared<KXRPRecordCell>(std::move(id));
    }
    // Set before setRedpacket, which reads it to choose title and status; changing it later does
    // not refresh the row.
    bool isSend = false;
    std::shared_ptr<KXRedpacketInfo> redpacket() const { return redpacket_; }
    void setRedpacket(const std::shared_ptr<KXRedpacketInfo>& packet);
    // Visible for luck packets, in both tabs.
    std::shared_ptr<ui::ImageView> groupMark;
    std::shared_ptr<ui::Label> amountLab, timeLab, statusLab;
    // Visible for a received ordinary packet with status 0, in place of the amount.
    std::shared_ptr<ui::Button> openBadge;
    void layoutSubviews() override;

private:
    std::shared_ptr<KXRedpacketInfo> redpacket_;
};

// The picture and sentence that stand in for an empty list.
class KXRedpacketNullView : public ui::View {
    FND_CREATE(KXRedpacketNullView)
public:
    explicit KXRedpacketNullView(const gfx::Rect& frame);
    const std::shared_ptr<ui::Label>& descLab() const { return descLab_; }
    // The sentence, its label as high as its lines need.
    void setDescription(const std::string& text);

private:
    std::shared_ptr<ui::Label> descLab_;
    // The label's height at construction, kept as the lower limit for setDescription.
    double descHeight_ = 0;
};

// "现金券红包": the member's received and sent packets with the tab's totals, 10 a page.
class KXRedpacketRecordViewController : public KXMallViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KXRPRecordHeaderViewDelegate {
    FND_CREATE(KXRedpacketRecordViewController)
public:
    KXRedpacketRecordViewController();
    ~KXRedpacketRecordViewController() override;

    bool isShowSend = false;
    // Counts from 1 and names the page last asked for, which may not have arrived yet.
    int64_t pageNumber = 1;
    bool isLoading = false;
    // Starts false, so scrolling loads nothing until a first page with entries has arrived.
    bool hasMore = false;
    std::vector<std::shared_ptr<KXRedpacketInfo>> recvList, sendList;
    // Totals as the server reports them, not the number of rows loaded so far.
    int64_t recvCount = 0, recvPoint = 0, sendCount = 0, sendPoint = 0;
    std::shared_ptr<KXGetRedpacketListReq> getRecvReq;
    std::shared_ptr<KXGetRedpacketSendListReq> getSendReq;
    std::shared_ptr<ui::TableView> tableView;

    KXRPRecordHeaderView& headerView();
    KXRedpacketNullView& nullView();

    void loadView() override;
    void viewDidLoad() override;

    void reloadRecordData();
    void loadRecordData();
    void loadMoreData();
    // forSent names the tab the request was made for; a reply for the tab not on show is dropped
    // whole.
    void updateViewWithGetResult(bool forSent, const RequestResult& result, const std::optional<fnd::Error>& error);
    void didSwitchRedpacketRecordType(bool received) override;
    void updateHeaderView();
    void updateView();
    std::shared_ptr<KXRedpacketInfo> packetAtIndex(int row) const;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    // Null until headerView() or nullView() is first called.
    std::shared_ptr<KXRPRecordHeaderView> header_;
    std::shared_ptr<KXRedpacketNullView> null_;
};
