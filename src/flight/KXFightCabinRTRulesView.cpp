/*
 * Shows a cabin's ticket rules in a popup over the key window, with a price bar and a book button
 * below the scrolling text. The factory stores the cabin and builds all subviews once;
 * showWithAnimation then attaches and fades in the popup, and dismiss animates it out before
 * removing it. Booking goes to the delegate first and then through the same dismiss. The
 * dismissing_ flag is shared by showing and dismissing, so that the end of one animation doesn't
 * disturb the other.
 */
#include "flight/KXFightCabinRTRulesView.h"

#include "core/TextSizing.h"
#include "flight/FlightTexts.h"
#include "kit/MainScreen.h"
#include "kit/widgets/RWPopoverView.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/ca/Transaction.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<ui::Label> barLabel(const gfx::Rect& frame, double size, gfx::Color color) {
    auto l = ui::Label::create(frame);
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    return l;
}

}  // namespace

KXFightCabinRTRulesView::KXFightCabinRTRulesView() : ui::View(MainScreen::bounds()) {}

std::shared_ptr<KXFightCabinRTRulesView> KXFightCabinRTRulesView::initWithCabinRTRules(
    const std::shared_ptr<KXFlightSKU>& cabin) {
    auto v = std::make_shared<KXFightCabinRTRulesView>();
    v->cabin = cabin;
    // layout() reads the cabin and gives weak references to its handlers, so it runs after the
    // cabin is set and the shared pointer exists. A cabin changed later would not alter the texts
    // already built.
    v->layout();
    return v;
}

std::vector<std::pair<std::string, std::string>> KXFightCabinRTRulesView::titleAndContents() const {
    std::vector<std::pair<std::string, std::string>> sections;
    const auto record = cabin ? cabin->expandedResponse : nullptr;
    if (!record) return sections;
    // Absent and empty texts are left out, so no title stands without content; the remaining
    // sections keep the order of the calls below.
    auto add = [&sections](const char* title, const std::optional<std::string>& text) {
        if (text && !text->empty()) sections.emplace_back(title, *text);
    };
    add("退改签说明", record->refundRule);
    add("改签规则", record->alertedRule);
    add("其他", record->otherRule);
    return sections;
}

void KXFightCabinRTRulesView::layout() {
    const auto screen = MainScreen::bounds();
    const double f = MainScreen::factor();
    setBackgroundColor(gfx::Color::clear());
    contentView = ui::View::create(screen);
    contentView->setBackgroundColor(gfx::Color::black().withAlpha(0.8));
    contentView->setCornerRadius(4);
    addSubview(contentView);

    // The scroll area ends exactly where the bar starts: on a 568-point-high screen it runs from
    // 10 for 488 points to 498, which is also 568 - 70.
    scrollView = ui::ScrollView::create(gfx::Rect{0, 10, 300 * f, screen.height() - 80});
    scrollView->bounces = false;
    scrollView->testId = "rules-scroll";
    contentView->addSubview(scrollView);
    auto heading = ui::Label::create(gfx::Rect{10, 20, 70, 20});
    heading->setFont(gfx::Font::boldSystem(15));
    heading->setTextColor(gfx::Color::white());
    heading->setText("购票说明");
    scrollView->addSubview(heading);
    // Only builds the line; the caller picks the parent, as lines go both into the scroll view and
    // onto the content view.
    auto rule = [&](double y) {
        auto line = ui::ImageView::create(gfx::Rect{10, y, 280 * f, 1});
        line->setImage(gfx::imageNamed("hotel_line_grgy_buttom"));
        return line;
    };
    scrollView->addSubview(rule(48));
    const auto sections = titleAndContents();
    double y = 60;
    double bottom = 0;
    // Sections are stacked by measured height. With a title 18 high and a text 32 high, the first
    // title is at 60, its text runs from 98 to 130, the line is at 140 and the next title at 150.
    for (size_t i = 0; i < sections.size(); ++i) {
        auto title = ui::Label::create();
        title->setFont(gfx::Font::boldSystem(15));
        title->setTextColor(gfx::Color::white());
        title->setText(sections[i].first);
        auto ts = getSizeWithFontConstrainedToSize(sections[i].first, title->font(), {280 * f, 300});
        title->setFrame(gfx::Rect{10, y, ts.width, ts.height});
        scrollView->addSubview(title);
        auto content = ui::Label::create();
        content->setFont(gfx::Font::system(13));
        content->setTextColor(gfx::Color::white());
        content->setNumberOfLines(0);
        content->setText(sections[i].second);
        auto cs = getSizeWithFontConstrainedToSize(sections[i].second, content->font(), {280 * f, 1000});
        double contentY = y + ts.height + 20;
        content->setFrame(gfx::Rect{10, contentY, cs.width, cs.height});
        scrollView->addSubview(content);
        bottom = contentY + cs.height;
        // Lines separate sections, so the last one gets none.
        if (i + 1 < sections.size()) scrollView->addSubview(rule(bottom + 10));
        y = bottom + 20;
    }
    // The scroll content ends 10 points below the last text, or at 60, below the heading and its
    // line, when there are no sections.
    scrollView->setContentSize({scrollView->bounds().width(), sections.empty() ? 60 : bottom + 10});

    // The image has no handler of its own; a tap on it closes the popup through the recognizer
    // added at the end.
    auto close = ui::ImageView::create(gfx::Rect{302 * f - 9 * f, 30, 18 * f, 18 * f});
    close->setImage(gfx::imageNamed("btn_closeicon"));
    contentView->addSubview(close);
    auto hiddenLine = rule(10 + scrollView->bounds().height());
    hiddenLine->setHidden(true);
    contentView->addSubview(hiddenLine);

    auto bar = ui::View::create(gfx::Rect{0, screen.height() - 70, screen.width(), 70});
    bar->setBackgroundColor(gfx::Color::white());
    bar->testId = "rules-bar";
    contentView->addSubview(bar);
    auto total = barLabel(gfx::Rect{10, 25, 70, 20}, 13, gfx::Color::gray());
    total->setText("总额:");
    bar->addSubview(total);
    auto price = barLabel(gfx::Rect{55, 5, 100, 20}, 17, gfx::Color::red());
    price->setText("¥" + flighttext::yuan(Money::leading(cabin ? cabin->price : std::nullopt)));
    bar->addSubview(price);
    const gfx::Color orange = gfx::Color::rgb255(250, 113, 17);
    bool cashBack = cabin && flighttext::showsCashBack(cabin->returnAmount);
    auto back = barLabel(gfx::Rect{55, 25, 100, 20}, 13, orange);
    back->setText(cashBack ? "返现:¥" + cabin->returnAmount.value_or("") : "");
    back->setHidden(!cashBack);
    bar->addSubview(back);
    // The points label moves down to 45 when the cash back label takes the place at 25, and
    // otherwise fills that place itself.
    auto points = barLabel(gfx::Rect{55, cashBack ? 45.0 : 25.0, 100, 20}, 13, orange);
    points->setText("现金券:" + flighttext::wholeYuan(Money::leading(cabin ? cabin->points : std::nullopt)));
    bar->addSubview(points);

    buyButton = ui::Button::createWithType(ui::ButtonType::Custom);
    buyButton->setFrame(gfx::Rect{240 * f, 0, 80 * f, 70});
    buyButton->setBackgroundImageForState(
        gfx::imageNamed("person_buttom_orange1_normal").resizable(gfx::EdgeInsets{5, 5, 5, 5}),
        ui::ControlStateBit::Normal);
    buyButton->setTitleForState("立即预定", ui::ControlStateBit::Normal);
    buyButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    buyButton->setFont(gfx::Font::system(14));
    // The handlers hold the popup weakly, because it owns the button and the recognizer that keep
    // them; strong references would form a cycle and keep it alive.
    auto weak = weakSelf<KXFightCabinRTRulesView>();
    buyButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->buyAction();
    });
    bar->addSubview(buyButton);

    // A tap anywhere but on the book button closes the popup.
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self) return;
        auto p = g.locationInView(self->buyButton.get());
        // The recognizer covers the whole popup, including the button. The point is in the
        // button's own coordinates, and a hit there is left to buyAction().
        if (self->buyButton->pointInside(p)) return;
        self->dismiss();
    });
    addGestureRecognizer(tap);
}

void KXFightCabinRTRulesView::buyAction() {
    [[maybe_unused]] auto keep = self<KXFightCabinRTRulesView>();  // the delegate may drop the last hold
    // The delegate hears of the choice while the popup is still attached. If the delegate is gone,
    // the tap just closes the popup.
    if (auto d = delegate.lock()) d->rulesViewDidClickBuyWithCabins(cabin);
    dismiss();
}

// The argument is ignored, so showing is always animated. A popup that already has a superview is
// not attached again, which also avoids a second overlay entry.
void KXFightCabinRTRulesView::showWithAnimation(bool) {
    auto me = self<KXFightCabinRTRulesView>();
    if (!superview())
        if (auto w = MainScreen::keyWindow()) {
            w->addSubview(me);
            ui::addOverlayToShownScreen(me, [weak = weakSelf<KXFightCabinRTRulesView>()] {
                if (auto s = weak.lock()) s->dismiss();
            });
        }
    // Dismissing leaves this flag set, so it must be cleared here; otherwise a popup shown again
    // could not be closed.
    dismissing_ = false;
    auto weak = weakSelf<KXFightCabinRTRulesView>();
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(0.2);
    ca::Transaction::setAnimationTimingFunction(ca::TimingFunction::easeOut());
    // Once shown, the end state becomes the views' own, so nothing stays animating.
    ca::Transaction::setCompletionBlock([weak] {
        auto self = weak.lock();
        // If a dismissal began during the 0.2 seconds of showing, stopping here keeps the calls
        // below from removing its running animations.
        if (!self || self->dismissing_) return;
        // The same 0.4 at which the dimming animation ends, so the background doesn't jump when
        // the animation is removed.
        self->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
        self->removeAllAnimations();
        self->contentView->removeAllAnimations();
    });
    layer()->addAnimation(dimingAnimation(), "diming");
    contentView->layer()->addAnimation(showMenuAnimation(), "showMenu");
    ca::Transaction::commit();
}

void KXFightCabinRTRulesView::dismiss() {
    // A second request during the closing animation, such as another tap, does nothing, and
    // neither does one for a popup that is not attached.
    if (!superview() || dismissing_) return;
    dismissing_ = true;
    auto weak = weakSelf<KXFightCabinRTRulesView>();
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(0.2);
    ca::Transaction::setAnimationTimingFunction(ca::TimingFunction::easeIn());
    // Removal waits for the animations to finish, since detaching the view at once would hide
    // them. The weak reference covers a popup released in the meantime.
    ca::Transaction::setCompletionBlock([weak] {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
    layer()->addAnimation(lightingAnimation(), "lighting");
    contentView->layer()->addAnimation(dismissMenuAnimation(), "dismissMenu");
    ca::Transaction::commit();
}

std::shared_ptr<ca::Animation> KXFightCabinRTRulesView::dimingAnimation() {
    // Each animation is created on first use and reused on later calls. This one runs from 0 to
    // 0.4, and lightingAnimation() runs the same range backwards.
    if (!diming_) diming_ = popover::dimming(0, 0.4);
    return diming_;
}
std::shared_ptr<ca::Animation> KXFightCabinRTRulesView::lightingAnimation() {
    if (!lighting_) lighting_ = popover::dimming(0.4, 0);
    return lighting_;
}
std::shared_ptr<ca::Animation> KXFightCabinRTRulesView::showMenuAnimation() {
    if (!showMenu_) showMenu_ = popover::panel(true);
    return showMenu_;
}
std::shared_ptr<ca::Animation> KXFightCabinRTRulesView::dismissMenuAnimation() {
    if (!dismissMenu_) dismissMenu_ = popover::panel(false);
    return dismissMenu_;
}
