/*
 * Declares the form's upper block and the interface through which it reports the user's choices.
 * The owner creates the view with its frame, calls awake, sets the delegate and then passes in the
 * order item or an earlier record. The view keeps the limits it was given and applies them to its
 * own controls, so the owner receives kind, quantity and text as separate calls.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "HttpKit/Order/KXMallOrderItem.h"
#include "kit/widgets/KXQuantityControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

// The empty bodies let an owner override only the calls it needs.
class KXMallApplyAfterSaleHeaderViewDelegate {
public:
    virtual ~KXMallApplyAfterSaleHeaderViewDelegate() = default;
    virtual void chooseAfteSaleWithType(int64_t kind) {}
    virtual void applyAfterSaleQuantity(unsigned quantity) {}
    virtual void applyAfterSaleProblemDescription(const std::string& text) {}
};

// The application form's kind buttons, quantity and 200-character problem description.
class KXMallApplyAfterSaleHeaderView : public ui::View, public ui::TextViewDelegate {
    FND_CREATE(KXMallApplyAfterSaleHeaderView)
public:
    explicit KXMallApplyAfterSaleHeaderView(const gfx::Rect& frame = {});
    // refreshCounter writes "/200" as plain text, so a new limit has to be changed there too.
    static constexpr size_t kMaxDescription = 200;

    // Weak, so the view does not keep its owner alive.
    std::weak_ptr<KXMallApplyAfterSaleHeaderViewDelegate> delegate;
    std::shared_ptr<KXMallOrderItem> returnGoodsInfo;
    bool isChange = false;
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::shared_ptr<ui::Button> thunder, tuihuo, huanhuo;
    // The same three buttons as above, in display order, for loops.
    std::vector<std::shared_ptr<ui::Button>> afterSaleBtns;
    std::shared_ptr<KXQuantityControl> quantityControl;
    std::shared_ptr<ui::TextView> problemDescription;
    std::shared_ptr<ui::Label> placeholderLabel;
    std::shared_ptr<ui::Label> textProgressLabel;
    std::shared_ptr<ui::View> bgView;
    bool canApplyReturn = false, canApplyExchange = false, canApplyLightReturn = false;
    int64_t returnableQuantity = 1;

    // Builds the views once the header has its owner (buttons hold it weakly as their target).
    void awake();
    void setReturnGoodsInfo(const std::shared_ptr<KXMallOrderItem>& line);
    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    void setIsChange(bool change);
    void beginAfterSale(ui::Button& button);
    void quantityChange();
    void refreshCounter();

    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView&) override;
    void textViewDidEndEditing(ui::TextView&) override;
};
