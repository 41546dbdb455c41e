/*
 * Builds the pop-up for one rate plan, a paging picture strip and an icon row for tables. The
 * pop-up is laid out once from top to bottom in build(), each part placed from the frame of the
 * one before it, so the order of the blocks matters. Its buttons either close it or pass the plan
 * to the delegate and then close it. The picture strip keeps its scroll position and its dots in
 * step in both directions.
 */
#include "hotel/detail/KXHotelRoomView.h"

#include <cmath>
#include <cstdio>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

namespace {

// Makes a label with an empty frame; the caller sets the text first, measures it with sizeThatFits
// and then places the label.
std::shared_ptr<ui::Label> roomLabel(double size, const gfx::Color& color) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// The nightly price rounded to whole yuan, the sign smaller than the digits.
gfx::AttributedString roomPriceText(double averageFee) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "￥%.0f", averageFee);
    gfx::AttributedString a(buf, gfx::Font::system(16), gfx::Color(0.878, 0.0078, 0.169));
    a.addAttributes(0, 1, {.font = gfx::Font::system(11)});
    return a;
}

}  // namespace

// Wifi text comes first and the wired text is appended, so 1 and 2 give "免费wifi 收费有线网络". A code
// other than 1 or 2 adds no text, and the blank is added whenever there is wifi text.
std::string KXHotelRoomView::networkText(int64_t wifi, int64_t broadBand) {
    std::string text;
    if (wifi == 2) text = "收费wifi";
    if (wifi == 1) text = "免费wifi";
    if (!text.empty()) text += " ";
    if (broadBand == 1) text += "免费有线网络";
    if (broadBand == 2) text += "收费有线网络";
    return text;
}

// Builds the rows in display order, pairing each text with its icon name. Unset and empty strings
// both count as absent, as do an occupancy of 0 and fewer than one breakfast. A plan with only
// floor "3" and two breakfasts gives "楼层 3" and "2早餐".
std::vector<KXHotelRoomFact> KXHotelRoomView::factsOf(const KXHotelSKU& plan) {
    std::vector<KXHotelRoomFact> facts;
    auto has = [](const std::optional<std::string>& t) { return t && !t->empty(); };
    if (has(plan.areaSize)) facts.push_back({"面积 " + *plan.areaSize + "平方米", "hotel_icon_1"});
    if (plan.standardOccupancy != 0)
        facts.push_back({"可住 " + std::to_string(plan.standardOccupancy) + "人", "hotel_icon_2"});
    if (has(plan.floor)) facts.push_back({"楼层 " + *plan.floor, "hotel_icon_3"});
    if (has(plan.bedType)) facts.push_back({"床型 " + *plan.bedType, "hotel_icon_4"});
    // One row covers both kinds of network, so either code being non-zero is enough to add it.
    if (plan.wifi != 0 || plan.broadBand != 0)
        facts.push_back({networkText(plan.wifi, plan.broadBand), "hotel_icon_6"});
    if (plan.numberOfBreakfast >= 1) facts.push_back({std::to_string(plan.numberOfBreakfast) + "早餐", "hotel_icon_7"});
    return facts;
}

// Creates the pop-up at screen size. build() needs a shared_ptr owner to take its weak pointer,
// which does not exist yet inside the constructor, and it reads roomSKU, so the plan is stored
// after creation and before the build.
std::shared_ptr<KXHotelRoomView> KXHotelRoomView::initWithRoomInfo(std::shared_ptr<KXHotelSKU> plan) {
    gfx::Rect screen = MainScreen::bounds();
    auto v = std::make_shared<KXHotelRoomView>(gfx::Rect{0, 0, screen.width(), screen.height()});
    v->connectDimTap();
    v->roomSKU = std::move(plan);
    v->build();
    return v;
}

KXHotelRoomView::KXHotelRoomView(const gfx::Rect& frame) : KXPopUpView(frame, 0.9) {
    setBackgroundColor(gfx::Color::clear());
}

void KXHotelRoomView::build() {
    // With no plan the layout still runs on a default one, so the labels below need no null
    // checks; the reference stays valid because this object lives as long as the method.
    const KXHotelSKU empty;
    const KXHotelSKU& plan = roomSKU ? *roomSKU : empty;
    const double W = bounds().width(), H = bounds().height();
    // The buttons belong to this view and keep their handlers, so the handlers hold it weakly; a
    // strong pointer would keep the pop-up alive for good.
    std::weak_ptr<KXHotelRoomView> weak = std::static_pointer_cast<KXHotelRoomView>(self<ui::View>());

    closeButton = ui::Button::createWithType(ui::ButtonType::Custom);
    closeButton->setImageForState(kitImage("icon_close2"), ui::ControlStateBit::Normal);
    closeButton->setFrame({W - 5 - 44, 12, 44, 44});
    closeButton->testId = "hotel.room.close";
    closeButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->dismissView();
    });
    addSubview(closeButton);

    titleLabel = roomLabel(17, gfx::Color::white());
    titleLabel->setText(plan.roomRatePlanName.value_or(""));
    // Measured within the side margins of 30, so on a width of 320 the title gets at most 260
    // points. Its height then decides where everything below it starts.
    gfx::Size t = titleLabel->sizeThatFits({W - 60, 1000});
    titleLabel->setFrame({30, 40, std::min(t.width, W - 60), t.height});
    addSubview(titleLabel);

    // On a width of 320 the picture is 260 wide and 156 high.
    const double picW = W - 60;
    pictureView = ui::ImageView::create(gfx::Rect{30, titleLabel->frame().maxY() + 10, picW, picW * 0.6});
    pictureView->contentMode = ui::ContentMode::ScaleAspectFill;
    pictureView->setClipsToBounds(true);
    pictureView->setCornerRadius(2);
    pictureView->setBorder(2, gfx::Color::whiteLevel(0.36));
    if (plan.bigLogoUrl && !plan.bigLogoUrl->empty())
        ui::ImageLoader::shared().setImage(pictureView, *plan.bigLogoUrl, kitImage("loading"));
    else
        pictureView->setImage(kitImage("loading"));
    addSubview(pictureView);

    // Holds the bottom edge of the last placed item; each fact row starts 10 points under it and
    // then moves it down to its own icon's bottom.
    double above = pictureView->frame().maxY();
    int rows = 0;
    for (const KXHotelRoomFact& fact : factsOf(plan)) {
        // Stops after eight rows, which bounds how far the facts can grow towards the bottom bar.
        if (++rows > 8) break;
        gfx::Image image = kitImage(fact.icon);
        gfx::Size is = image.size();
        auto icon = ui::ImageView::create(gfx::Rect{30, above + 10, is.width, is.height});
        icon->setImage(image);
        addSubview(icon);
        auto label = roomLabel(14, gfx::Color::white());
        label->setText(fact.info);
        double x = icon->frame().maxX() + 5;
        double h = label->sizeThatFits({W - 30 - x, 100}).height;
        // The text is centred on its icon's middle and runs to the right margin of 30, whatever
        // the icon's width.
        label->setFrame({x, icon->frame().midY() - h / 2, W - 30 - x, h});
        addSubview(label);
        factLabels.push_back(label);
        above = icon->frame().maxY();
    }

    bottomBar = ui::View::create(gfx::Rect{0, H - 44, W, 44});
    bottomBar->setBackgroundColor(gfx::Color::white());
    addSubview(bottomBar);

    totalLabel = roomLabel(14, gfx::Color::gray());
    // The figure is a price per night; the booking form and the orders show the stay's total.
    totalLabel->setText("每晚均价:");
    // The label is measured after its text is set, since its right edge fixes where the price
    // starts.
    gfx::Size ts = totalLabel->sizeThatFits({100, 44});
    totalLabel->setFrame({10, H - 22 - ts.height / 2, ts.width, ts.height});
    addSubview(totalLabel);

    bookButton = ui::Button::createWithType(ui::ButtonType::Custom);
    bookButton->setFrame({W - 80, 0, 80, 44});
    bookButton->setBackgroundColor(gfx::Color(1.0, 0.6, 0.0745));
    bookButton->titleLabel()->setFont(gfx::Font::system(15));
    bookButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    bookButton->setTitleForState(plan.isPrePay() ? "立即预付" : "立即预订", ui::ControlStateBit::Normal);
    bookButton->testId = "hotel.room.book";
    bookButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->advanceBooking();
    });
    bottomBar->addSubview(bookButton);

    priceLabel = ui::Label::create(gfx::Rect{});
    priceLabel->setBackgroundColor(gfx::Color::clear());
    priceLabel->setAttributedText(roomPriceText(plan.averageFee));
    priceLabel->testId = "hotel.room.price";
    // The total label lies in the pop-up and the price in the bar, yet the x value fits both
    // because the bar starts at x 0. The 80 taken off the width below is the book button's.
    const double priceX = totalLabel->frame().maxX() + 10;
    // The price and the coupons under it share the 44-pt bar.
    priceLabel->setFrame({priceX, 3, W - 80 - priceX, 20});
    bottomBar->addSubview(priceLabel);

    pointLabel = roomLabel(12, gfx::Color(1.0, 0.494, 0.196));
    pointLabel->setText("赠送现金券:" + plan.points.value_or(""));
    double ph = pointLabel->sizeThatFits({W - 80 - priceX, 20}).height;
    // This label is a child of the pop-up, not of the bar, so the bar's top, H - 44, is added. The
    // price ends at 3 + 20 = 23, which puts the coupons at H - 20.
    pointLabel->setFrame({priceX, H - 44 + priceLabel->frame().maxY() + 1, W - 80 - priceX, ph});
    addSubview(pointLabel);
}

void KXHotelRoomView::dismissView() { dismissWithAnimation(true); }

// The delegate is told before the pop-up starts to close. If it is gone, the tap just closes the
// pop-up; roomSKU is passed on as it is, null included.
void KXHotelRoomView::advanceBooking() {
    if (auto d = delegate.lock()) d->advanceBookingRoom(roomSKU);
    dismissWithAnimation(true);
}

// Lays the pictures side by side, each one frame wide, so three pictures on a width of 320 start
// at 0, 320 and 640 in a content width of 960. The scroll delegate is connected here because it
// needs the shared_ptr owner.
std::shared_ptr<KXHotelRoomPictureView> KXHotelRoomPictureView::initWithFrame(
    const gfx::Rect& frame, const std::vector<std::string>& pictures) {
    auto v = std::make_shared<KXHotelRoomPictureView>(frame);
    const double w = frame.width(), h = frame.height();
    v->scrollView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(v));
    for (size_t i = 0; i < pictures.size(); ++i) {
        auto image = ui::ImageView::create(gfx::Rect{w * static_cast<double>(i), 0, w, h});
        ui::ImageLoader::shared().setImage(image, pictures[i], kitImage("loading"));
        v->scrollView->addSubview(image);
        v->imageViews.push_back(image);
    }
    v->scrollView->setContentSize({w * static_cast<double>(pictures.size()), h});
    // With no picture or just one, pageControl stays null, and the methods below check for that.
    if (pictures.size() > 1) {
        auto dots = ui::PageControl::create(gfx::Rect{0, 0, w, 10});
        dots->setNumberOfPages(static_cast<int>(pictures.size()));
        dots->setCurrentPage(0);
        // A tap moves currentPage at once, but the first steps of the scroll still round to the
        // old page and set it back. With the display deferred the dots don't show that; they
        // change when updateCurrentPageDisplay is called.
        dots->defersCurrentPageDisplay = true;
        dots->currentPageIndicatorTintColor = gfx::Color::white();
        dots->pageIndicatorTintColor = gfx::Color::whiteLevel(0.2);
        dots->dotSize = 6;
        dots->dotSpacing = 6;
        gfx::Size s = ui::PageControl::sizeForNumberOfPages(dots->numberOfPages());
        dots->setFrame({160 - s.width / 2, h - 10 - s.height / 2, s.width, s.height});
        std::weak_ptr<KXHotelRoomPictureView> weak = v;
        dots->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->pageControlClicked();
        });
        v->addSubview(dots);
        v->pageControl = dots;
    }
    return v;
}

KXHotelRoomPictureView::KXHotelRoomPictureView(const gfx::Rect& frame) : ui::View(frame) {
    scrollView = ui::ScrollView::create(gfx::Rect{0, 0, frame.width(), frame.height()});
    scrollView->pagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    addSubview(scrollView);
}

// Runs after a tap on the dots, when currentPage already holds the new page, and scrolls to it.
// From 320-point pages, page 2 gives an offset of 640.
void KXHotelRoomPictureView::pageControlClicked() {
    if (!pageControl) return;
    scrollView->setContentOffsetAnimated({scrollView->bounds().width() * pageControl->currentPage(), 0}, true);
}

void KXHotelRoomPictureView::scrollViewDidScroll(ui::ScrollView& scroll) {
    // A width of 0 would make the division below meaningless.
    if (!pageControl || scroll.bounds().width() <= 0) return;
    // Rounds to the nearest page, so the number changes halfway: on a width of 320, offset 150 is
    // page 0 and offset 170 is page 1.
    int page = static_cast<int>(std::lround(scroll.contentOffset().x / scroll.bounds().width()));
    if (page != pageControl->currentPage()) {
        pageControl->setCurrentPage(page);
        // Under the finger the dots follow at once; for a scroll started by the dots they wait for
        // scrollViewDidEndScrollingAnimation.
        if (scroll.isDragging()) pageControl->updateCurrentPageDisplay();
    }
}

void KXHotelRoomPictureView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
    if (pageControl) pageControl->updateCurrentPageDisplay();
}

KXHotelRoomInfoCell::KXHotelRoomInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    iconView = ui::ImageView::create(gfx::Rect{20, 5, 14, 14});
    contentView()->addSubview(iconView);
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Left);
    detailTextLabel()->setFont(gfx::Font::system(13));
    detailTextLabel()->setTextColor(gfx::Color::black());
    detailTextLabel()->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    detailTextLabel()->setNumberOfLines(2);
    textLabel()->setFont(gfx::Font::system(13));
    textLabel()->setTextColor(gfx::Color::gray());
}

// Runs the base layout first and then replaces the label frames, which are given for a width of
// 320 and scaled by k. On a width of 375, k is about 1.17 and the title starts near 52. Heights
// and the icon are not scaled.
void KXHotelRoomInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double k = MainScreen::bounds().width() / 320;
    if (!textLabel()->text().empty()) {
        textLabel()->setFrame({k * 44, 5, k * 40, 14});
        detailTextLabel()->setFrame({k * 100, 4, k * 190, 16});
    } else {
        // Without a title the detail text starts at the title's place; both forms end at k * 290.
        detailTextLabel()->setFrame({k * 44, 4, k * 246, 16});
    }
}
