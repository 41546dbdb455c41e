#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXMallCartCell.h"
#include "mall/order/KXMallCartFooterView.h"
#include "mall/order/KXMallCartModel.h"
#include "mall/order/KXMallCartService.h"
#include "mall/order/KXMallCartTableHeader.h"
#include "mall/product/KXProductSKUSelectView.h"
#include "platform/ui/TableView.h"

class KXNullView;

// "购物车": the member's cart by store. Lines, stores or everything are ticked; a line's quantity or
// size changes and lines are deleted on the server; the ticked lines go to the order confirmation.
// Takes no arguments: every opener pushes a new one.
class KXMallCartViewController : public KXMallViewBaseController,
                                 public KXMallCartCellDelegate,
                                 public kxMallCartTableHeaderDelegate,
                                 public KXMallCartFooterViewDelegate,
                                 public KXProductSKUSelectViewDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(KXMallCartViewController)
public:
    KXMallCartViewController();
    ~KXMallCartViewController() override;

    std::shared_ptr<KXMallCartModel> cartModel = KXMallCartModel::create();
    std::shared_ptr<KXMallCartService> cartService = KXMallCartService::create();
    bool loading = false;  // a cart-changing call is on its way
    std::shared_ptr<KXMallCartProduct> editProduct;
    std::shared_ptr<KXProductSKUSelectView> skuSelectView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMallCartFooterView> footerView;
    std::shared_ptr<KXNullView> nullView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void reloadCart();
    void getSpareInfo();
    void updatePrice();

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 35; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void cartCellDidClickCheckButton(KXMallCartCell& cell) override;
    void cartCellDidEditQuantity(KXMallCartCell& cell, int64_t quantity) override;
    void cartCellDidClickEditButton(KXMallCartCell& cell) override;
    void cartCellDidClickDeleteButton(KXMallCartCell& cell) override;
    void cartHeaderDidClickCheckButton(KXMallCartTableHeader& header) override;
    void cartHeaderDidClickEditButton(KXMallCartTableHeader& header) override;
    void footerViewDidClickCheckButton(bool isSelect) override;
    void footerViewDidClickBuyButton() override;
    void quantityChange(uint64_t quantity, std::function<void(bool)> callBack) override;
    bool answersQuantityChange() const override { return true; }
    void didFinishedSelectSKUToAddShoppingCar(bool toCart) override;

private:
    // The loading indicator, shown once per call and taken down once: by the service where it
    // does that itself, by the screen otherwise, centrally for a -1/918 answer.
    void holdHub();
    void releaseHub();
    void hubReleasedElsewhere();
    void watchSilentEnd(const std::shared_ptr<RWBaseRequest>& request);
    void changeQuantity(const std::shared_ptr<KXMallCartProduct>& line, int64_t quantity);
    void showNull(const std::string& text);
    void setCartDot(bool on);
    void showTicks();
    // Each line's row height with the texts it was measured from (lines of the current list).
    struct RowHeight {
        std::optional<std::string> name, size, quantity, amount, points, spareAmount, sparePoints;
        double width = -1, height = 0;
        bool fits(const KXMallCartProduct& line, double width) const;
    };
    std::unordered_map<const KXMallCartProduct*, std::array<RowHeight, 2>> rowHeights_;
    // The store heads by section, kept across reloads: a reload asks for every store's head, and a
    // tick or a pricing reloads the whole table.
    std::vector<std::shared_ptr<KXMallCartTableHeader>> storeHeads_;
    int hubHeld_ = 0;
};
