/*
 * Shows a panel of tables over the key window, with a dimming view above it and one below. The
 * tables are made when first asked for, and asking for the sort table also changes the panel's
 * frame. Showing and dismissing share generation_, which tells the end of a fade-out whether a
 * newer call has overtaken it. The panel counts as shown until that fade-out has finished, because
 * only then does it leave the window.
 */
#include "shops/KXAllCategoryView.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

KXAllCategoryView::KXAllCategoryView() {
    double sw = MainScreen::bounds().width();
    // The offset grows with the screen width: 98 points at a width of 320, about 103.8 at 375.
    setFrame({0, 34 * sw / 320 + 64, sw, 240});
    setBackgroundColor(gfx::Color::white());
}

const std::shared_ptr<ui::TableView>& KXAllCategoryView::allCategorySelectTableView() {
    if (!first_) {
        first_ = ui::TableView::create(gfx::Rect{0, 0, 140, 240}, ui::TableViewStyle::Plain);
        first_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        addSubview(first_);
        // The one-point rule fills the gap between the first table, which ends at 140, and the
        // second, which starts at 141.
        auto rule = ui::ImageView::create(gfx::Rect{140, 0, 1, 240});
        rule->setImage(kitImage("Line_InCell").stretchable(2, 0));
        addSubview(rule);
    }
    return first_;
}

const std::shared_ptr<ui::TableView>& KXAllCategoryView::allCategoryTableView() {
    if (!second_) {
        double sw = MainScreen::bounds().width();
        second_ = ui::TableView::create(gfx::Rect{141, 0, sw - 141, 240}, ui::TableViewStyle::Plain);
        second_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        addSubview(second_);
    }
    return second_;
}

const std::shared_ptr<ui::TableView>& KXAllCategoryView::smartSortTableView() {
    if (!sort_) {
        double sw = MainScreen::bounds().width();
        // Lowers the panel from 240 to 120 points. showWithAnimation reads this height to place
        // the lower dimming view, so the table has to be asked for before the first show.
        setFrame({0, 34 * sw / 320 + 64, sw, 120});
        sort_ = ui::TableView::create(gfx::Rect{0, 0, sw, 120}, ui::TableViewStyle::Plain);
        addSubview(sort_);
    }
    return sort_;
}

void KXAllCategoryView::showWithAnimation(bool animated, const gfx::Rect& filterFrame) {
    auto screen = MainScreen::bounds();
    auto window = MainScreen::keyWindow();
    if (!window) return;
    auto weak = weakSelf<KXAllCategoryView>();
    auto makeDim = [&](const gfx::Rect& frame) {
        auto dim = ui::View::create(frame);
        dim->setBackgroundColor(gfx::Color::clear());
        dim->setAlpha(0.5);
        auto tap = ui::TapGestureRecognizer::create();
        // The panel holds the dimming views, so a strong capture in their tap action could keep
        // the panel alive through itself.
        tap->addAction([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->bgTap();
        });
        dim->addGestureRecognizer(tap);
        return dim;
    };
    if (!topBg_) {
        topBg_ = makeDim({0, 0, screen.width(), 64});
        // Starts below the panel: a filter bar ending at 38 and a panel 240 high put it at 338.
        // Both views are kept for later shows.
        lowerBg_ = makeDim({0, filterFrame.maxY() + 60 + frame().height(), screen.width(), screen.height()});
    }
    ++generation_;  // a fade-out still running no longer removes the panel
    window->addSubview(lowerBg_);
    window->addSubview(topBg_);
    window->addSubview(self<KXAllCategoryView>());
    ui::addOverlayToShownScreen(self<KXAllCategoryView>(),
                                [weak] {
                                    if (auto s = weak.lock()) s->dismissWithAnimation(true);
                                },
                                {topBg_, lowerBg_});
    // An animated dismissal leaves the colour clear, so black is set again on each show; with the
    // alpha of 0.5 it dims by half.
    topBg_->setBackgroundColor(gfx::Color::black());
    lowerBg_->setBackgroundColor(gfx::Color::black());
    if (animated) {
        setAlpha(0);
        ui::View::animate(0.5, [weak] {
            if (auto self = weak.lock()) self->setAlpha(1);
        });
    } else {
        setAlpha(1);
        setFrame({0, filterFrame.maxY() + 60, screen.width(), frame().height()});
    }
}

void KXAllCategoryView::dismissWithAnimation(bool animated) {
    if (!window()) return;
    if (!animated) {
        // Raising the count here also keeps a fade-out under way from running its removal later.
        ++generation_;
        if (topBg_) topBg_->removeFromSuperview();
        if (lowerBg_) lowerBg_->removeFromSuperview();
        removeFromSuperview();
        return;
    }
    auto weak = weakSelf<KXAllCategoryView>();
    int generation = ++generation_;
    ui::View::animate(
        0.5,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (self->topBg_) self->topBg_->setBackgroundColor(gfx::Color::clear());
            if (self->lowerBg_) self->lowerBg_->setBackgroundColor(gfx::Color::clear());
            self->setAlpha(0);
        },
        [weak, generation](bool) {
            auto self = weak.lock();
            // If this dismissal took number 2 and a show during the half second made it 3, the
            // numbers differ and the panel stays. A second dismissal likewise leaves the removal
            // to its own, later completion.
            if (!self || self->generation_ != generation) return;
            if (self->topBg_) self->topBg_->removeFromSuperview();
            if (self->lowerBg_) self->lowerBg_->removeFromSuperview();
            self->removeFromSuperview();
            self->setAlpha(1);
        });
}

void KXAllCategoryView::bgTap() { dismissWithAnimation(true); }
