/*
 * Lays out and moves a sheet with a toolbar, a caption and room for a wheel. The constructor
 * builds the parts below the screen, connectToolbar wires the buttons, and slideIn and slideOut
 * move the sheet's centre and put it in or take it out of the window. Positions are measured up
 * from the sheet's own foot, so layoutSubviews can restore them at any size. Both slides share the
 * counter slides_, which lets a later slide cancel the removal planned by an earlier one.
 */
#include "kit/widgets/BottomSheet.h"

#include <utility>

#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

std::string BottomSheet::localizedText(const std::string& key) {
    // The same entries as the shell's string table: the widgets cannot link the shell, which links every feature.
    if (key == "cancel") return "取消";
    if (key == "done") return "确定";
    return key;
}

BottomSheet::BottomSheet(std::optional<double> titleX) : titleX_(titleX) {
    gfx::Rect screen = MainScreen::bounds();
    // On a screen 667 high h is 603, so the panel and toolbar start at y = 343 and the wheel at y
    // = 387.
    double w = screen.width(), h = screen.height() - 64;
    setFrame({0, screen.height(), w, h});
    setBackgroundColor(gfx::Color::clear());

    // One white panel under the toolbar and wheel: what the sheet covers lies under one surface.
    panel_ = ui::View::create(gfx::Rect{0, h - kWheelHeight - kToolbarHeight, w, kWheelHeight + kToolbarHeight});
    panel_->setBackgroundColor(gfx::Color::white());
    addSubview(panel_);

    // 260 is the wheel's 216 plus the toolbar's 44; layoutSubviews uses the two constants for the
    // same position.
    toolbar_ = ui::View::create(gfx::Rect{0, h - 260, w, kToolbarHeight});
    toolbar_->setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    toolbar_->setBorder(0.5, gfx::Color::whiteLevel(0.8));
    toolbar_->testId = "sheet.toolbar";
    auto makeButton = [&](const std::string& key, double x) {
        auto b = ui::Button::createWithType(ui::ButtonType::System);
        b->setTitleForState(localizedText(key), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(0, 122, 255), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.7), ui::ControlStateBit::Disabled);
        b->setFont(gfx::Font::system(16));
        b->setFrame({x, 0, 64, kToolbarHeight});
        b->testId = "sheet." + key;
        toolbar_->addSubview(b);
        return b;
    };
    cancelButton_ = makeButton("cancel", 4);
    // 68 is the button's width of 64 plus a margin of 4, matching the cancel button on the left.
    doneButton_ = makeButton("done", w - 68);
    addSubview(toolbar_);
}

void BottomSheet::connectToolbar() {
    // Weak because the sheet owns the buttons and the buttons keep these handlers: a strong
    // pointer would form a cycle and the sheet would never be freed.
    auto weak = weakSelf<BottomSheet>();
    cancelButton_->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->cancel();
        },
        ui::ControlEvent::TouchUpInside);
    doneButton_->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->editDone();
        },
        ui::ControlEvent::TouchUpInside);
}

gfx::Rect BottomSheet::wheelFrame() const {
    double w = bounds().width(), h = bounds().height();
    return {0, h - kWheelHeight, w, kWheelHeight};
}

void BottomSheet::layoutSubviews() {
    ui::View::layoutSubviews();
    // The toolbar and caption keep to the foot of the sheet's own frame, whatever size it is given:
    // outside it nothing is hit.
    double w = bounds().width(), h = bounds().height();
    panel_->setFrame({0, h - kWheelHeight - kToolbarHeight, w, kWheelHeight + kToolbarHeight});
    toolbar_->setFrame({0, h - kWheelHeight - kToolbarHeight, w, kToolbarHeight});
    doneButton_->setFrame({w - 68, 0, 64, kToolbarHeight});
    // The caption exists only after titleLabel() was first called. Its place is worked out there
    // too, so the two formulas must stay the same.
    if (titleLabel_) titleLabel_->setFrame({titleX_ ? *titleX_ : (w - 120) / 2, h - 246, 120, 20});
}

void BottomSheet::setTitle(const std::optional<std::string>& t) {
    title = t;
    // A missing title still creates the label, with an empty text, while the title field stays
    // unset.
    titleLabel()->setText(t.value_or(""));
}

const std::shared_ptr<ui::Label>& BottomSheet::titleLabel() {
    if (!titleLabel_) {
        double w = bounds().width(), h = bounds().height();
        double x = titleX_ ? *titleX_ : (w - 120) / 2;
        titleLabel_ = ui::Label::create(gfx::Rect{x, h - 246, 120, 20});
        titleLabel_->setFont(gfx::Font::system(16));
        titleLabel_->setTextColor(gfx::Color::whiteLevel(0.2));
        titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
        titleLabel_->setBackgroundColor(gfx::Color::clear());
        // Above the toolbar, whose opaque background would otherwise cover the caption.
        insertSubviewAbove(titleLabel_, toolbar_.get());
    }
    return titleLabel_;
}

void BottomSheet::slideIn(bool animated) {
    // Makes the number held by a running slideOut stale, so its completion leaves the sheet in
    // place.
    ++slides_;
    gfx::Rect screen = MainScreen::bounds();
    // A sheet still sliding out has a superview, so it is neither added nor registered as an
    // overlay again and moves back from where it is.
    if (!superview()) {
        // From below the screen, whatever frame it was given.
        setFrame({0, screen.height(), bounds().width(), bounds().height()});
        if (auto w = MainScreen::keyWindow()) w->addSubview(self<View>());
        // Back answers it as its 取消 does.
        ui::addOverlayToShownScreen(self<View>(), [weak = weakSelf<BottomSheet>()] {
            if (auto s = weak.lock()) s->cancel();
        });
    }
    // Its foot on the screen's.
    gfx::Point target{screen.width() / 2, screen.height() - bounds().height() / 2};
    auto weak = weakSelf<BottomSheet>();
    if (animated)
        ui::View::animate(0.3, [weak, target] {
            if (auto s = weak.lock()) s->setCenter(target);
        });
    else
        setCenter(target);
}

void BottomSheet::slideOut(bool animated) {
    if (!superview()) return;
    // Emptied before the call, so the callback runs once, even if it calls slideOut itself; it
    // must be set again for the next showing.
    if (auto hide = std::exchange(onHide, nullptr)) hide();
    gfx::Rect screen = MainScreen::bounds();
    // Puts the sheet's top edge exactly at the bottom of the screen.
    gfx::Point target{screen.width() / 2, screen.height() + bounds().height() / 2};
    if (!animated) {
        removeFromSuperview();
        return;
    }
    auto weak = weakSelf<BottomSheet>();
    // The completion removes the sheet only if this number is still current. After two slideOut
    // calls in a row, only the second one's completion removes it.
    int slide = ++slides_;
    // A sheet shown again while it slides out stays on screen.
    ui::View::animate(
        0.3,
        [weak, target] {
            if (auto s = weak.lock()) s->setCenter(target);
        },
        [weak, slide](bool) {
            if (auto s = weak.lock(); s && s->slides_ == slide) s->removeFromSuperview();
        });
}
