#pragma once
#include <memory>

#include "HttpKit/Product/KXComparePriceModel.h"
#include "mall/product/KXProductDetailToolViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXComparePriceNullView;

// The pop-up panel with the product's prices on other shopping platforms; its two buttons lead
// back into the detail's own purchase.
class KXProductComparePriceView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<KXProductComparePriceView> instanceView();
    KXProductComparePriceView();

    std::weak_ptr<KXProductDetailToolViewDelegate> delegate;
    const std::shared_ptr<KXComparePriceModel>& data() const { return data_; }
    void setData(const std::shared_ptr<KXComparePriceModel>& model);

    std::shared_ptr<ui::View> alphaView, baseView;
    std::shared_ptr<ui::Label> comparePrice;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXComparePriceNullView> nullView;
    std::shared_ptr<ui::Button> buyNowBtn, addCartBtn, closeBtn;

    void show();
    void dismiss();
    void closeView() { dismiss(); }
    void buyNowEvent();
    void addToShoppingCarEvent();
    // A tap at a point of the panel: only one outside the white panel closes it.
    void tapAction(gfx::Point p);

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }

    // Whether an offer's address may be opened: http and https only.
    static bool opensOffer(const std::string& address);

private:
    void connect();
    std::shared_ptr<KXComparePriceModel> data_;
};
