#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/TravelOrderInfo.h"
#include "HttpKit/Local/TravelOrderRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "local/common/BaseCell.h"
#include "platform/foundation/Error.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

namespace travel {
// Posted by the comment form after a travel order was commented.
inline constexpr const char* kTravelCommentChanged = "kNotificationWithTravelOrderListCommentChanged";
}  // namespace travel

// One travel order of the list: sight, ticket, logo, the small ticket code (usable page) or the
// comment button (history page), the amount with its pay way and the saving.
class TravelOrderListCell : public BaseCell {
public:
    static constexpr const char* kReuseId = "TravelOrderListCell";
    explicit TravelOrderListCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<TravelOrderListCell> create(std::string reuseIdentifier = kReuseId);

    std::shared_ptr<ui::ImageView> topMarkImage, logoImage, economizeImage, codeImage;
    std::shared_ptr<ui::Label> titleLabel, economizeLabel, priceLabel, myTicketName, useDateLabel;
    std::shared_ptr<ui::View> topLineView, midLineView, bottomLineView;
    std::shared_ptr<ui::Button> commentButton;
    std::shared_ptr<TravelOrderInfo> orderInfo;
    int64_t pageType = 0;
    bool underPayWay = false;  // the amount on the line under the pay way
    std::function<void(const std::shared_ptr<TravelOrderInfo>&)> codeImageClickBlock;
    std::function<void(const std::shared_ptr<TravelOrderInfo>&, bool)> commentButtonClickBlock;

    void bindData(const std::shared_ptr<TravelOrderInfo>& order, int64_t type);
    void creatQRCodeImage();
    void buttonClick(ui::Control&);
    // The amount line: the pay way, then " ￥12.5＋30现金券" (or its money or coupon part alone).
    static gfx::AttributedString amountText(const TravelOrderInfo& order, bool underPayWay = false);
    // Whether the amount has no room beside the pay way and the saving on a screen W wide: it then
    // takes the line under the pay way, and the row grows by that line.
    static bool amountUnderPayWay(const TravelOrderInfo& order, double W);
    static constexpr double kAmountLineHeight = 18;
    // Whether the order still waits for the member's comment ("isComment" 0 or none).
    static bool awaitsComment(const TravelOrderInfo& order);
    void layoutSubviews() override;
};

// One page of the travel orders: the member's usable (type 0) or history (type 1) orders in one
// request, one row each.
class TravelOrderListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Block = std::function<void(const std::shared_ptr<TravelOrderInfo>&, bool comment)>;
    TravelOrderListView(const gfx::Rect& frame, int64_t type, Block block);
    static std::shared_ptr<TravelOrderListView> create(const gfx::Rect& frame, int64_t type, Block block);
    ~TravelOrderListView() override;

    int64_t type = 0;
    Block block;
    std::shared_ptr<ui::TableView> contentTableView;
    std::vector<std::shared_ptr<TravelOrderInfo>> dataSource;
    std::shared_ptr<TravelOrderRequest> travelOrderRequest;

    void loadDataWithType(int64_t orderType);
    void updateBusinessListData(const std::optional<std::vector<std::shared_ptr<TravelOrderInfo>>>& list,
                                const std::optional<fnd::Error>& error);
    void notifyCommentChanged();

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(dataSource.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0.000001; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void setUp();
    // Each load takes a new number; only the latest one's reply is shown.
    uint64_t generation_ = 0;
};

// "旅游订单": the member's travel orders on two pages, "可用订单" and "历史订单", switched only by
// the tabs. A usable order opens its detail with the ticket codes, its small code the large one;
// a history order without a comment opens the comment form.
class TravelOrdelViewController : public KXMallViewBaseController {
    FND_CREATE(TravelOrdelViewController)
public:
    TravelOrdelViewController();

    std::vector<std::string> segmentItems;
    int64_t oldSelectedIndex = 0;
    std::vector<std::shared_ptr<ui::Button>> tabs;
    std::shared_ptr<ui::View> tabIndicator;
    std::shared_ptr<ui::View> pagesView;
    std::vector<std::shared_ptr<TravelOrderListView>> pages;
    bool swipeEnabled = false;  // pages change through the tabs only

    void loadView() override;
    void viewDidLoad() override;
    void setSwipeEnabled(bool enabled) { swipeEnabled = enabled; }
    void selectTab(int64_t index);
    void orderAction(const std::shared_ptr<TravelOrderInfo>& order, bool comment);
};
