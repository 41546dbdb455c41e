/*
 * Builds a sheet of price and star buttons, tracks what is picked, and writes the result into a
 * shared condition on submit. Price is a single choice kept as an index; stars are a set of
 * positions, where an empty set means no limit. The sheet is made through the factory, then given
 * a condition, which marks the matching buttons. Taps change only the sheet's own state, so the
 * condition stays as it was until submit replaces its price and stars and tells the delegate.
 */
#include "hotel/search/KXHotelPriceConditionView.h"

#include "hotel/search/KXHotelCondition.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

const char* const kStarTitles[] = {"不限", "二星及以下/经济", "三星/舒适", "四星/高档", "五星/豪华"};

}  // namespace

// Building waits until the shared pointer exists, because the button targets need a pointer to the
// view itself, which a constructor cannot supply. A view made directly through the constructor has
// no buttons.
std::shared_ptr<KXHotelPriceConditionView> KXHotelPriceConditionView::createWithFrame(const gfx::Rect& frame) {
    gfx::Rect screen = MainScreen::bounds();
    auto v = std::make_shared<KXHotelPriceConditionView>(gfx::Rect{0, screen.height(), screen.width(), frame.height()});
    v->connectDimTap();
    v->build();
    return v;
}

KXHotelPriceConditionView::KXHotelPriceConditionView(const gfx::Rect& frame) : KXPopUpView(frame, 0.5) {}

std::shared_ptr<ui::Button> KXHotelPriceConditionView::optionButton(const std::string& title, const gfx::Rect& frame) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundColor(gfx::Color::white());
    b->titleLabel()->setFont(gfx::Font::system(12));
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    // Title colour and background are both given per state, so flipping the selected flag is all
    // it takes to change a button's look.
    b->setTitleColorForState(gfx::Color::rgb255(77, 208, 246), ui::ControlStateBit::Selected);
    b->setBackgroundImageForState(kitImage("icon_list8").resizable({7, 7, 7, 7}), ui::ControlStateBit::Normal);
    b->setBackgroundImageForState(kitImage("icon_list7").resizable({7, 7, 7, 7}), ui::ControlStateBit::Selected);
    addSubview(b);
    return b;
}

void KXHotelPriceConditionView::build() {
    auto me = std::static_pointer_cast<KXHotelPriceConditionView>(self<ui::View>());
    const double w = MainScreen::bounds().width();
    auto priceTitle = ui::Label::create(gfx::Rect{10, 10, 100, 15});
    priceTitle->setFont(gfx::Font::system(14));
    priceTitle->setBackgroundColor(gfx::Color::clear());
    priceTitle->setText("价格(单选)");
    addSubview(priceTitle);

    // Four columns: 35 is two margins of 10 plus three gaps of 5. A screen 320 wide gives buttons
    // of 71.25.
    const double pw = (w - 35) / 4;
    double bottom = 0;
    for (int64_t i = 0; i < 7; ++i) {
        // Integer division picks the row: buttons 0 to 3 sit at y 30 and 4 to 6 at y 70. The last
        // pass leaves the bottom at 105, from which the star part is placed.
        double y = 30 + static_cast<double>(i / 4) * 40;
        auto b = optionButton(KXHotelPrice::priceDescWithLevel(i).value_or(""),
                              {10 + static_cast<double>(i % 4) * (pw + 5), y, pw, 35});
        b->addTarget(me, &KXHotelPriceConditionView::priceBtnAction, ui::ControlEvent::TouchUpInside);
        // The position in this list is the price level, so the buttons must be added in level
        // order.
        priceBtn.push_back(b);
        bottom = y + 35;
    }
    auto starTitle = ui::Label::create(gfx::Rect{10, bottom + 20, pw, 15});
    starTitle->setFont(gfx::Font::system(15));
    starTitle->setBackgroundColor(gfx::Color::clear());
    starTitle->setText("星级(复选)");
    addSubview(starTitle);

    const double sw = (w - 22) / 3;
    // Follows on from the price rows: with their bottom at 105 the stars start at 150 and 190, and
    // the submit button at 245. The caller's frame height has to leave room for all of it.
    const double top = bottom + 20 + 15 + 10;
    for (size_t i = 0; i < 5; ++i) {
        double y = top + static_cast<double>(i / 3) * 40;
        auto b = optionButton(kStarTitles[i], {10 + static_cast<double>(i % 3) * (sw + 5), y, sw, 35});
        b->addTarget(me, &KXHotelPriceConditionView::levelBtnAction, ui::ControlEvent::TouchUpInside);
        levelBtn.push_back(b);
        bottom = y + 35;
    }
    auto submit = ui::Button::createWithType(ui::ButtonType::Custom);
    submit->setFrame({15, bottom + 20, w - 30, 44});
    submit->setBackgroundImageForState(kitImage("person_buttom_orange1_normal").stretchable(5, 5),
                                       ui::ControlStateBit::Normal);
    submit->setTitleForState("确定", ui::ControlStateBit::Normal);
    submit->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    submit->titleLabel()->setFont(gfx::Font::system(18));
    submit->addTarget(me, &KXHotelPriceConditionView::submitAction, ui::ControlEvent::TouchUpInside);
    addSubview(submit);

    // Both calls need the finished button lists. The selected price starts at -1, so choosing 0
    // here counts as a change and really marks the first button.
    setPriceSelected(0);
    chooseStar(0);
}

void KXHotelPriceConditionView::setCondition(std::shared_ptr<KXHotelCondition> condition) {
    condition_ = std::move(condition);
    // No condition, or one without a price, counts as level 0.
    prePriceSelected = condition_ && condition_->hotelPrice ? condition_->hotelPrice->priceLevel() : 0;
    if (condition_ && !condition_->hotelStars.empty()) {
        // Only 1 to 4 are taken: 0 stands for no limit and never enters the set, and a larger
        // index would have no button when the set is used to reach into the list.
        for (const auto& s : condition_->hotelStars)
            if (s->index > 0 && s->index < 5) levelSelected.insert(static_cast<size_t>(s->index));
        for (size_t i = 0; i < levelBtn.size(); ++i) levelBtn[i]->setSelected(levelSelected.count(i) > 0);
    }
    setPriceSelected(prePriceSelected);
}

void KXHotelPriceConditionView::setPriceSelected(int64_t index) {
    // A tap on the band already chosen ends here, so a price cannot be switched off, only
    // exchanged for another.
    if (index == priceSelected) return;
    auto valid = [this](int64_t i) { return i >= 0 && i < static_cast<int64_t>(priceBtn.size()); };
    // Either index may lie outside the list, as the starting -1 does; such an index is stored but
    // touches no button.
    if (valid(priceSelected)) configurBtnNormal(*priceBtn[static_cast<size_t>(priceSelected)]);
    priceSelected = index;
    if (valid(index)) configurBtnSelected(*priceBtn[static_cast<size_t>(index)]);
}

void KXHotelPriceConditionView::priceBtnAction(ui::Button& button) {
    // The tapped button is found by its address, since the buttons carry no index of their own.
    for (size_t i = 0; i < priceBtn.size(); ++i)
        if (priceBtn[i].get() == &button) setPriceSelected(static_cast<int64_t>(i));
}

void KXHotelPriceConditionView::levelBtnAction(ui::Button& button) {
    for (size_t i = 0; i < levelBtn.size(); ++i)
        if (levelBtn[i].get() == &button) chooseStar(i);
}

void KXHotelPriceConditionView::chooseStar(size_t position) {
    if (position == 0) {
        // The set is still needed to find the marked buttons, so it is emptied only after they are
        // reset.
        for (size_t i : levelSelected) configurBtnNormal(*levelBtn[i]);
        levelSelected.clear();
        configurBtnSelected(*levelBtn[0]);
        return;
    }
    // A star toggles: erase returns 0 when the position was not there, and only then is it added.
    // Tapping 2 and then 4 gives {2, 4}; tapping 2 again leaves {4}. As 0 is never in the set, the
    // loop below also unmarks "不限".
    if (!levelSelected.erase(position)) levelSelected.insert(position);
    for (size_t i = 0; i < levelBtn.size(); ++i) levelBtn[i]->setSelected(levelSelected.count(i) > 0);
}

void KXHotelPriceConditionView::submitAction(ui::Button&) {
    if (condition_) {
        // A new price object is put in place of the old one, so anyone still holding the old one
        // sees no change. An index of -1 is raised to 0, no limit.
        condition_->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(std::max<int64_t>(priceSelected, 0));
        // The list is rebuilt from the set, so "不限" leaves it empty rather than holding a star of
        // index 0.
        condition_->hotelStars.clear();
        // Ascending star index.
        for (size_t i : levelSelected)
            condition_->hotelStars.push_back(KXHotelStar::hotelStarWithIndex(static_cast<int64_t>(i)));
        // Told only after price and stars are both written, so the delegate reads the finished
        // condition. Without a condition nothing is reported and the sheet just closes.
        if (auto d = delegate.lock()) d->hotelConditionChanged(*condition_);
    }
    dismissWithAnimation(true);
}

void KXHotelPriceConditionView::configurBtnSelected(ui::Button& button) { button.setSelected(true); }

void KXHotelPriceConditionView::configurBtnNormal(ui::Button& button) { button.setSelected(false); }
