#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Taxi/KXTaxiAddOrderParam.h"
#include "HttpKit/Taxi/KXTaxiOrder.h"
#include "HttpKit/Taxi/KXTaxiOrderView.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/gfx/AttributedString.h"
#include "taxi/KXTaxiService.h"

class RingTimerView;
class KXTaxiPriceView;
class KXTaxiResponseInfoView;
namespace ui {
class AlertView;
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// The screen a member watches from the call until the fare goes to the cashier. It places the
// order (or follows one given by the order list), asks the partner for the ride's state again and
// again (3 s while calling, 5 s after a driver answers or arrives, 10 s otherwise) and redraws
// itself at every change of status: calling with a five-minute ring, the driver, the trip, the fare.
class KXTaxiProcessViewController : public KXMallViewBaseController, public TaxiServiceOwner {
    FND_CREATE(KXTaxiProcessViewController)
public:
    KXTaxiProcessViewController();
    ~KXTaxiProcessViewController() override;

    int64_t taxiType = 0;  // 1 fast car, 2 special car, anything else both
    std::shared_ptr<KXTaxiAddOrderParam> orderParam;
    std::shared_ptr<KXTaxiOrder> taxiOrder;
    std::shared_ptr<KXTaxiOrderView> orderView;
    std::shared_ptr<RingTimerView> progressView;
    bool isCancelling = false;
    std::shared_ptr<ui::Label> infoLab, detailLab;
    std::shared_ptr<KXTaxiResponseInfoView> responseInfoView;
    std::shared_ptr<KXTaxiPriceView> priceView;
    std::shared_ptr<ui::Button> payButton;
    std::shared_ptr<ui::ScrollView> priceScrollView;

    void setOrderParam(std::shared_ptr<KXTaxiAddOrderParam> param) { orderParam = std::move(param); }
    void setTaxiType(int64_t type) { taxiType = type; }

    // Made on first use.
    const std::shared_ptr<ui::Button>& cancelBtn();

    void loadView() override;
    void viewDidLoad() override;
    void backToRootViewController() override;

    void createOrder();
    void callTaxies();
    void refreshOrder();
    void pauseRefresh();
    void resumeRefresh();
    void refreshOrderAfterDelay(double seconds);
    void updateWithRefreshResponse(const std::shared_ptr<KXTaxiOrderView>& view);
    gfx::AttributedString carNumShowWithNum(int64_t count) const;
    void noTaxiResponse();
    void taxiResponse();
    void showTaxiArrived();
    void taxiStarted();
    void showPriceSummary();
    void payOrder();
    void payWithOrder(const std::shared_ptr<KXTaxiOrder>& order);
    void cancelCallTaxi();

    // The partner's status the screen goes by: the order's, as the last changed view set it.
    int64_t statusCode() const;

private:
    void cancelOrder();
    void forceCancel();
    void cancelled(const std::optional<std::string>& error, const std::shared_ptr<KXTaxiCancelResult>& result);
    void leave();
    void leaveToOrderList();
    void showEnded(const std::string& message);
    void closeArrivedNotice();
    double pauseForStatus() const;
    gfx::Rect infoFrame_, detailFrame_;
    uint64_t loop_ = 0;              // the query task scheduled last; an older one does nothing
    int failedQueries_ = 0;          // queries failed in a row
    bool cancelWhenPlaced_ = false;  // the member cancelled before the order existed
    bool cancelButtonShown_ = false;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::ImageView> startedPicture_;
    std::shared_ptr<ui::AlertView> arrivedNotice_;  // the driver's arrival, while it still stands
};
