#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "hotel/search/KXHotelConditionChangeDelegate.h"
#include "kit/widgets/KXPopUpView.h"

class KXHotelCondition;
namespace ui {
class Button;
}

// The sheet sliding up from the bottom on which the member picks one price band and any star
// levels; "确定" writes them into the condition and tells the delegate, a tap on the dimmed screen
// closes it and writes nothing.
class KXHotelPriceConditionView : public KXPopUpView {
public:
    // Only the frame's height is used: as wide as the screen, starting below it.
    static std::shared_ptr<KXHotelPriceConditionView> createWithFrame(const gfx::Rect& frame);
    explicit KXHotelPriceConditionView(const gfx::Rect& frame);

    std::weak_ptr<KXHotelConditionChangeDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> priceBtn;  // levels 0 to 6
    std::vector<std::shared_ptr<ui::Button>> levelBtn;  // star indexes 0 to 4
    int64_t priceSelected = -1;
    std::set<size_t> levelSelected;  // positions in levelBtn; never 0 ("不限")
    int64_t prePriceSelected = 0;

    const std::shared_ptr<KXHotelCondition>& condition() const { return condition_; }
    void setCondition(std::shared_ptr<KXHotelCondition> condition);
    void setPriceSelected(int64_t index);
    void priceBtnAction(ui::Button& button);
    void levelBtnAction(ui::Button& button);
    void submitAction(ui::Button& button);
    // The dimmed screen was tapped: closes, writing nothing.
    void bgTap() { dismissWithAnimation(true); }
    static void configurBtnSelected(ui::Button& button);
    static void configurBtnNormal(ui::Button& button);

private:
    void build();
    void chooseStar(size_t position);
    std::shared_ptr<ui::Button> optionButton(const std::string& title, const gfx::Rect& frame);
    std::shared_ptr<KXHotelCondition> condition_;
};
