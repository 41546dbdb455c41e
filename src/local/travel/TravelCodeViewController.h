#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/TravelOrderDetailInfo.h"
#include "HttpKit/Local/TravelOrderDetailRequest.h"
#include "HttpKit/Local/TravelOrderInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "local/travel/TicketCode.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui
class TicketScreenshot;

// One ticket line of a travel order: its name, the counts and the days.
class TravelCodeCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "TravelCodeCell";
    explicit TravelCodeCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<TravelCodeCell> create(std::string reuseIdentifier = kReuseId);

    std::shared_ptr<ui::Label> ticketName, tickets, useDate;
    std::shared_ptr<ui::View> bgView;
    void layoutSubviews() override;
};

// "旅游订单二维码": a paid travel order as shown at the gate (sight, the ticket code, amount, date)
// over its ticket lines; the red bar saves the code with the lines to the album.
class TravelCodeViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(TravelCodeViewController)
public:
    static constexpr int kCodePixels = 515;
    TravelCodeViewController();
    ~TravelCodeViewController() override;

    std::shared_ptr<TravelOrderInfo> travelOrderInfo;
    std::shared_ptr<TravelOrderDetailInfo> travelOrderDetailInfo;
    std::shared_ptr<TravelOrderDetailRequest> orderDetailRequest;
    void setTravelOrderInfo(std::shared_ptr<TravelOrderInfo> info) { travelOrderInfo = std::move(info); }

    std::shared_ptr<ui::TableView> myTableView;
    std::shared_ptr<ui::Button> saveButton;
    std::shared_ptr<ui::View> tableHeaderView;
    std::shared_ptr<ui::Label> titleLabel, remindLabel, priceLabel, dateUsedLabel, dateUsedLabel2;
    std::shared_ptr<ui::ImageView> codeImageView;
    // Says, in the code's place, why an order awaiting payment has no code.
    std::shared_ptr<ui::Label> unpaidLabel;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadOrderDetailData();
    void refreshUI();
    void creatQRCodeImage();
    static gfx::AttributedString ticketsLabelTextString(const TravelTicketInfo& line);
    void buttonClick(ui::Control&);

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 63; }
    double heightForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0.0001; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int) override;

private:
    void placeHeading(bool unpaid);
    std::shared_ptr<TicketScreenshot> screenshot_;
    travel::CodeBrightness brightness_;
};
