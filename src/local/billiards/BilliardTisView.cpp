#include "local/billiards/BilliardTisView.h"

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
    auto s = [screenW](double d) { return d * screenW / 375; };
    setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0));
    const double cardW = s(280), cardH = s(140);
    bgView = ui::View::create(gfx::Rect{(bounds().width() - cardW) / 2, (bounds().height() - cardH) / 2, cardW, cardH});
    bgView->setBackgroundColor(gfx::Color::whiteLevel(1, 0));
    bgView->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                               ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    addSubview(bgView);

    titleLabel = ui::Label::create(gfx::Rect{0, s(30), cardW, 36});
    titleLabel->setFont(gfx::Font::system(30));
    titleLabel->adjustsFontSizeToFitWidth = true;
    titleLabel->setTextColor(colorFromHexText("0xb80000"));
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel->setText("成功开台");
    bgView->addSubview(titleLabel);

    subTitleLabel = ui::Label::create(gfx::Rect{0, titleLabel->frame().maxY() + s(18), cardW, 18});
    subTitleLabel->setFont(gfx::Font::system(15));
    subTitleLabel->setTextColor(colorFromHexText("0x343434"));
    subTitleLabel->setTextAlignment(gfx::TextAlignment::Center);
    subTitleLabel->setText(info && info->TableName ? *info->TableName : std::string());
    bgView->addSubview(subTitleLabel);

    desLabel = ui::Label::create(gfx::Rect{0, subTitleLabel->frame().maxY() + 6, cardW, 18});
    desLabel->setFont(gfx::Font::system(14));
    desLabel->setTextColor(colorFromHexText("0x343434"));
    desLabel->setTextAlignment(gfx::TextAlignment::Center);
    desLabel->adjustsFontSizeToFitWidth = true;
    desLabel->setText("再次扫码二维码即可购买酒水或者收台");
    bgView->addSubview(desLabel);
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
            if (auto me = weak.lock()) me->removeFromSuperview();
        });
}

void BilliardTisView::tapAction() {
    if (BilliardsViewBlock) BilliardsViewBlock();
}
