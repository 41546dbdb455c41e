/*
 * Lays a dimmed backdrop with a centred three-line card over the key window and fades both in and
 * out. The constructor builds the card fully transparent; show() attaches the view and animates
 * the backgrounds, and dismiss() reverses that and then detaches it. A tap only runs
 * BilliardsViewBlock, so closing the tip is left to whoever sets that block.
 */
#include "local/billiards/BilliardTisView.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "local/common/HexColor.h"
#include "platform/ui/Application.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

BilliardTisView::BilliardTisView(const gfx::Rect& frame, const std::shared_ptr<BilliardsTableInfo>& info)
    : ui::View(frame) {
    build(info);
}

void BilliardTisView::build(const std::shared_ptr<BilliardsTableInfo>& info) {
    const double screenW = MainScreen::bounds().width();
    // Scales lengths from a 375-point-wide layout: on a 320-point screen s(280) is about 238.9.
    // Font sizes are passed unscaled.
    auto s = [screenW](double d) { return d * screenW / 375; };
    // Starts with zero alpha so that show() has something to fade from.
    setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0));
    const double cardW = s(280), cardH = s(140);
    bgView = ui::View::create(gfx::Rect{(bounds().width() - cardW) / 2, (bounds().height() - cardH) / 2, cardW, cardH});
    bgView->setBackgroundColor(gfx::Color::whiteLevel(1, 0));
    bgView->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                               ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    addSubview(bgView);

    // Each line as high as its text: on a narrow screen the scaled card is too short for the three
    // lines at their sizes, so it grows to hold them and stays centred.
    auto line = [&](double top, double size, const std::string& text) {
        auto l = ui::Label::create(gfx::Rect{0, top, cardW, 0});
        l->setFont(gfx::Font::system(size));
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setText(text);
        // The label is made with no height and measured at the card's width; rounding up keeps a
        // fractional height from clipping the text.
        l->setFrame({0, top, cardW, std::ceil(l->sizeThatFits({cardW, 0}).height)});
        bgView->addSubview(l);
        return l;
    };
    titleLabel = line(s(30), 30, "成功开台");
    titleLabel->adjustsFontSizeToFitWidth = true;
    titleLabel->setTextColor(colorFromHexText("0xb80000"));

    // Without a table name the line is still laid out with empty text, so the description below
    // always has a frame to start from.
    subTitleLabel =
        line(titleLabel->frame().maxY() + s(18), 15, info && info->TableName ? *info->TableName : std::string());
    subTitleLabel->setTextColor(colorFromHexText("0x343434"));

    desLabel = line(subTitleLabel->frame().maxY() + 6, 14, "再次扫码二维码即可购买酒水或者收台");
    desLabel->setTextColor(colorFromHexText("0x343434"));
    desLabel->adjustsFontSizeToFitWidth = true;

    // Suppose the lines measure 36, 18 and 17 points. At width 375 the card needs 137 and keeps
    // its 140; at width 320 it needs about 128.2 against a scaled 119.5, so it grows.
    const double needed = desLabel->frame().maxY() + s(12);
    if (needed > cardH)
        bgView->setFrame({(bounds().width() - cardW) / 2, (bounds().height() - needed) / 2, cardW, needed});
}

void BilliardTisView::show() {
    // The tap is installed once the view is owned: a weak self exists only after making.
    if (gestureRecognizers().empty()) {
        auto tap = ui::TapGestureRecognizer::create();
        std::weak_ptr<BilliardTisView> weak = weakSelf<BilliardTisView>();
        tap->addAction([weak](ui::GestureRecognizer&) {
            if (auto me = weak.lock()) me->tapAction();
        });
        addGestureRecognizer(tap);
    }
    // A second show() while attached doesn't add the view again; it only runs the fade. The new
    // frame may differ from the one used in build(), and the card's flexible margins keep it
    // centred.
    if (!superview()) {
        setFrame(MainScreen::bounds());
        if (auto window = ui::Application::shared().keyWindow()) window->addSubview(self<BilliardTisView>());
    }
    std::weak_ptr<BilliardTisView> weak = weakSelf<BilliardTisView>();
    ui::View::animate(0.3, [weak] {
        auto me = weak.lock();
        if (!me) return;
        me->setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0.7));
        me->bgView->setBackgroundColor(gfx::Color::white());
    });
}

void BilliardTisView::dismiss() {
    std::weak_ptr<BilliardTisView> weak = weakSelf<BilliardTisView>();
    ui::View::animate(
        0.3, 0, 0,
        [weak] {
            auto me = weak.lock();
            if (!me) return;
            me->setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0));
            me->bgView->setBackgroundColor(gfx::Color::whiteLevel(1, 0));
        },
        [weak](bool) {
            // Removal waits for the end of the animation, otherwise the fade would never be seen.
            if (auto me = weak.lock()) me->removeFromSuperview();
        });
}

void BilliardTisView::tapAction() {
    if (BilliardsViewBlock) BilliardsViewBlock();
}
