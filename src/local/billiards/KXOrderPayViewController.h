#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BilliardsCreateOrderRequest.h"
#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BuyDrinksRequest.h"
#include "HttpKit/Local/CheckCardStatusReqeust.h"
#include "HttpKit/Local/GNBilliardsOrderInfo.h"
#include "HttpKit/Local/KXBilliardsCity.h"
#include "HttpKit/Local/MemberCardPayRequest.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// Posted when the billiards orders must reload (a payment screen left by its back item).
inline constexpr const char* kNotificationWithBilliardsOrderListChanged = "kNotificationWithBilliardsOrderListChanged";

// "订单结算": pays a closed table order, at the member price (money and cash coupons) or the full
// price (every coupon one yuan), by recharge card or online through the cashier.
class KXOrderPayViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(KXOrderPayViewController)
public:
    KXOrderPayViewController();
    ~KXOrderPayViewController() override;

    // Inputs.
    std::shared_ptr<BilliardsOrderInfo> orderInfo;
    std::shared_ptr<BilliardsTableInfo> billiardsTableInfo;
    std::vector<std::shared_ptr<GNBuyModelListInfo>> goodsList;
    std::string isPayStatus;
    bool backRefresh = false;
    void setOrderInfo(std::shared_ptr<BilliardsOrderInfo> info) { orderInfo = std::move(info); }
    void setBilliardsTableInfo(std::shared_ptr<BilliardsTableInfo> info) { billiardsTableInfo = std::move(info); }
    void setGoodsList(std::vector<std::shared_ptr<GNBuyModelListInfo>> list) { goodsList = std::move(list); }
    void setIsPayStatus(std::string s) { isPayStatus = std::move(s); }
    void setBackRefresh(bool b) { backRefresh = b; }

    std::string merID, orderID, merName;
    std::shared_ptr<GNBilliardsOrderInfo> myOrderInfo;
    std::vector<std::string> billiardTitles{"台名：",     "开台时间：", "收台时间：",
                                            "租台单价：", "陪练费用：", "租台费用："};
    std::vector<std::string> billiardDetails;
    std::vector<std::string> headArr, headImgArr;
    std::vector<std::shared_ptr<KXBilliardsCity>> opArray;
    int64_t payType = 0;  // 0 member price, 1 full price
    std::shared_ptr<ui::ImageView> selectImg, noSelectImg;
    std::shared_ptr<ui::TableView> bdPayTableView;
    std::shared_ptr<ui::Label> bdMoneyLable, bdMoney, bdCashLable, bdCash;
    std::shared_ptr<ui::Button> orderBut;
    std::string c2b_trade_no, o2o_trade_no, c2b_order_id;
    std::shared_ptr<BuyDrinksRequest> orderListRequest;
    std::shared_ptr<CheckCardStatusReqeust> checkCardStatusReqeust;
    std::shared_ptr<MemberCardPayRequest> memberCardPayRequest;
    std::shared_ptr<BilliardsCreateOrderRequest> createOrderRequest;
    // What the bottom bar shows, exactly: the money and the cash coupons to pay.
    Money payMoney;
    Money payCoupons;
    // A payment step is on its way: the pay button does nothing meanwhile.
    bool paying = false;

    void viewDidLoad() override;
    void loadData();
    void bindData();
    void choosePriceType(int64_t type);
    void bdPayClick();
    void checkCard();
    void memberCardPay();
    void createPayOrder();
    void gotoPay();
    void pushPaySuccessWithType(int64_t type);
    void backToRootViewController() override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 44; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0.01; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void buildBottomBar();
    void showAmounts();
    void layoutBottomBar();
    void pushCouponShortage();
    void pushPayResult(bool memberCard);
    int priceSection() const { return goodsList.empty() ? 1 : 2; }
};
