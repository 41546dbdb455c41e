/*
 * Declares the payment result screen with its ticket row and the off-screen table that becomes the
 * saved picture. The caller creates the controller, fills in the order through the setters and
 * then shows it; the setters just store values, so they have to run before the view loads. The
 * controller serves as data source and delegate for both its own table and TicketScreenshot, which
 * is how the same rows reach the screen and the album.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/CheckPayStatusRequest.h"
#include "HttpKit/Local/GNOrderNumModel.h"
#include "HttpKit/Local/GNTicketCountModel.h"
#include "HttpKit/Local/O2OShareInfoRequest.h"
#include "HttpKit/Local/TravelSightInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "local/travel/TicketCode.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
// Forward declarations are enough here, since the classes below hold these types through
// shared_ptr or take them by reference.
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui

// One ticket kind bought: its name, the counts ("成人票2张+儿童票1张") and the days.
class TicketPaySuccessTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "ticketPaySuccessCell";
    explicit TicketPaySuccessTableViewCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<TicketPaySuccessTableViewCell> create(std::string reuseIdentifier = kReuseId);

    std::shared_ptr<ui::View> viewBack;
    std::shared_ptr<ui::Label> lblTicketName, lblTicketCount, lblTicketDays;
    // Set it before the layout runs and call setNeedsLayout after a change; layoutSubviews
    // subtracts it from the row height.
    double layoutCellBottom = 0;  // the space under the box

    void configureCell(const TravelSightInfo& ticket, const GNTicketCountModel& count, const ui::IndexPath& ip);
    void layoutSubviews() override;
};

// The ticket picture saved to the album: a table of the ticket rows under a heading with the sight
// name and the ticket code, drawn whole off screen.
class TicketScreenshot : public ui::TableView {
public:
    using Result = std::function<void(bool success, const std::optional<fnd::Error>& error)>;
    TicketScreenshot();
    // A new picture each call.
    static std::shared_ptr<TicketScreenshot> sharedConstant();

    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::ImageView> imgQR;
    // Called once the album has answered, with success true exactly when there is no error. It may
    // be empty.
    Result screenshotResult;

    // Takes the rows from the data source and saves the picture at once.
    void setDataSourceDelegateTicketTitleQrCodeCallback(const std::weak_ptr<ui::TableViewDataSource>& dataSource,
                                                        const std::weak_ptr<ui::TableViewDelegate>& delegate,
                                                        const std::string& title, const std::string& codeText,
                                                        Result result);
    // Needs the title, code and data source in place and the object owned by a shared_ptr.
    void getScreenshotAndSaveAssets();
    // The whole table, every row, as one picture.
    gfx::Image wholeTableImage();
    // Draws at the scale of the main screen, so the image has the pixel density of the display.
    static gfx::Image snapshot(ui::View& view);
};

// "付款结果": waits until the order centre holds the ticket order as paid, then shows the ticket
// code, the amounts and the tickets; saves the code with the tickets to the album and shares.
class TicketPaySuccessViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    FND_CREATE(TicketPaySuccessViewController)
public:
    // Time between two status questions. A slower answer does not hold up the next question, so a
    // shorter interval can mean more requests open at once.
    static constexpr double kPollSeconds = 1.5;
    TicketPaySuccessViewController();
    ~TicketPaySuccessViewController() override;

    // May be null: then no code is drawn, the tickets count as not issued and sharing sends an
    // empty merId.
    std::shared_ptr<GNOrderNumModel> orderModel;
    std::vector<std::shared_ptr<TravelSightInfo>> arrTicketsList;
    // Positions in arrTicketsList of the kinds that were bought, in the order of the rows.
    std::vector<int64_t> arrCountSelected;
    // Counts for each kind, keyed by its position in arrTicketsList written as text, for example
    // "3".
    std::map<std::string, GNTicketCountModel> dicTicketSelected;
    std::string strScenicName;
    std::optional<std::string> strSavePrce;  // only after the member price
    std::string strPaymentPrice;
    std::string strTicketDate;
    // Decides in viewDidLoad whether to poll at all. It may contain "￥" signs, which are removed
    // before the amount is read.
    std::string strAllPrice;
    std::string O2O_OrderNo;
    // Set while the poll is running; null before it starts and after it has been stopped.
    std::shared_ptr<fnd::Timer> O2ORunTimer;
    // The latest status question. Earlier ones that are still open are held by
    // statusRequestsInFlight.
    std::shared_ptr<CheckPayStatusRequest> checkOrderStatusRq;
    // Keeps each question alive until its answer arrives and lets the destructor cancel the rest.
    std::vector<std::shared_ptr<CheckPayStatusRequest>> statusRequestsInFlight;
    std::shared_ptr<O2OShareInfoRequest> shareRequest;

    void setOrderModel(std::shared_ptr<GNOrderNumModel> m) { orderModel = std::move(m); }
    void setArrTicketsList(std::vector<std::shared_ptr<TravelSightInfo>> l) { arrTicketsList = std::move(l); }
    void setArrCountSelected(std::vector<int64_t> l) { arrCountSelected = std::move(l); }
    void setDicTicketSelected(std::map<std::string, GNTicketCountModel> d) { dicTicketSelected = std::move(d); }
    void setStrScenicName(std::string t) { strScenicName = std::move(t); }
    // Takes a plain string, so even an empty one counts as set and keeps the saving line visible.
    // Do not call it when there is no member price.
    void setStrSavePrce(std::string t) { strSavePrce = std::move(t); }
    void setStrPaymentPrice(std::string t) { strPaymentPrice = std::move(t); }
    void setStrTicketDate(std::string t) { strTicketDate = std::move(t); }
    void setStrAllPrice(std::string t) { strAllPrice = std::move(t); }
    void setO2O_OrderNo(std::string t) { O2O_OrderNo = std::move(t); }

    std::shared_ptr<ui::Label> lblPayResult, lblPaydate, lblPaymentPrice, lblScenicName, lblTicketDate, lblSaveWord;
    std::shared_ptr<ui::Button> btnSavePrice, btnSaveQR;
    std::shared_ptr<ui::ImageView> imgQR;
    std::shared_ptr<ui::TableView> tbTickets;
    std::shared_ptr<ui::View> viewHeader, viewFooter, viewQR, viewTicketingFailure;
    // Becomes true when the result is shown, including for a zero total that was not polled.
    bool paid = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToRootViewController() override;

    bool ticketsIssued() const;
    void runLoopOrderStatus();
    void checkO2OOrderStatus();
    // Common end of the poll and of the zero total. Needs the views, so call it after they have
    // been built in viewDidLoad.
    void stopRunTimerSetPayResultViewShow(const std::optional<std::string>& result);
    void creatQRCodeImage();
    void showTicketsInfo();
    void btnSaveQRImageClick(ui::Control&);
    void shareBtnClick(ui::Control& button);
    void shareContentWithType(int tag, const std::string& msg, const std::string& url);
    std::shared_ptr<ui::View> sharePanel();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0.0001; }
    double heightForFooterInSection(ui::TableView& table, int) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int) override;

private:
    // Call after changing the height of viewHeader or the visibility of viewFooter, otherwise the
    // table keeps its old measurements.
    void layoutHeader();
    // True while this screen has the loading indicator open. Check and clear it before dismissing.
    bool hubShown_ = false;
    // The picture made by the latest tap on the save button.
    std::shared_ptr<TicketScreenshot> screenshot_;
    // Told about each appearance and disappearance of the screen, so the two calls must stay
    // paired.
    travel::CodeBrightness brightness_;
};
