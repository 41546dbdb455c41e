/*
 * Shows a placeholder with a picture, a tip and an optional reload button in place of missing
 * content. Configuring it either removes it, when there is data, or picks a look by type and error
 * state and lays it out at once. The subviews are created when first needed and reused by later
 * configurations. A tap on the button takes the page down first and calls the stored reload block
 * a moment later.
 */
#include "kit/loading/EaseBlankPageView.h"

#include <string>
#include <utility>

#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// The picture is a catalogue name from a string literal, so the bare pointer stays valid.
struct PageLook {
    const char* picture;
    std::string text;
};

// Types without a case of their own, such as 0, get the general "no merchants yet" look.
PageLook lookWithoutError(int type) {
    switch (type) {
        case 1:
            return {"noconnect", "网络异常，请检查网络状态"};
        case 2:
            return {"load_logo", "获取定位信息失败，请选择一个城市\n或者打开定位服务后重试"};
        case 3:
            return {"load_hub_light", "定位失败，请在设置打开定位服务\n或者检查网络状态后重试"};
        case 5:
            return {"forbidden", "此球台已禁用\n请选择其他球台"};
        case 6:
            return {"using", "此球台正被使用\n请选择其他球台"};
        case 7:
            return {"abate", "此球台二维码已失效\n请选择其他球台"};
        case 8:
            return {"nomerchant", "暂无商家数据"};
        case 9:
            return {"noorder", "暂无订单信息"};
        default:
            return {"nomerchant", "暂无商家数据，敬请期待"};
    }
}

// Has fewer cases than the look without an error: type 9, for example, falls to the general "load
// failed" text here. The same type can also differ in picture, as 3 does.
PageLook lookWithError(int type) {
    switch (type) {
        case 1:
            return {"noconnect", "网络异常,请检查网络状态"};
        case 8:
            return {"nomerchant", "请打开定位后点击“重试”重新加载数据"};
        case 3:
            return {"load_logo", "定位失败，请检查网络状态\n或者在设置打开定位服务后重试"};
        default:
            return {"load_logo", "数据异常,加载失败\n请点击重新加载"};
    }
}
}  // namespace

EaseBlankPageView::EaseBlankPageView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
}

void EaseBlankPageView::configWithTypeHasDataHasErrorReloadButtonBlock(int type, bool hasData, bool hasError,
                                                                       ReloadBlock block) {
    // With data present the passed block is ignored and no subviews are made.
    if (hasData) {
        removeFromSuperview();
        return;
    }
    setAlpha(1);
    if (!monkeyView) {
        monkeyView = ui::ImageView::create();
        addSubview(monkeyView);
    }
    if (!tipLabel) {
        tipLabel = ui::Label::create();
        tipLabel->setBackgroundColor(gfx::Color::clear());
        // Several tips contain a line break, so the label must not be limited to one line.
        tipLabel->setNumberOfLines(0);
        tipLabel->setFont(gfx::Font::system(14));
        tipLabel->setTextColor(gfx::Color::lightGray());
        tipLabel->setTextAlignment(gfx::TextAlignment::Center);
        addSubview(tipLabel);
    }
    // Drops the block of an earlier configuration, so a page without an error does not hold on to
    // a reload action or what it captured.
    reloadButtonBlock = nullptr;
    PageLook look;
    if (hasError) {
        if (!reloadButton) {
            reloadButton = ui::Button::create();
            reloadButton->setImageForState(gfx::imageNamed("blankpage_button_reload"), ui::ControlStateBit::Normal);
            reloadButton->adjustsImageWhenHighlighted = true;
            // The page owns the button and the button owns this action; a strong capture would
            // close a cycle and keep both alive.
            std::weak_ptr<EaseBlankPageView> weak = self<EaseBlankPageView>();
            reloadButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
                if (auto page = weak.lock()) page->reloadButtonClicked(sender);
            });
            addSubview(reloadButton);
        }
        reloadButton->setHidden(false);
        reloadButtonBlock = std::move(block);
        look = lookWithError(type);
    } else {
        if (reloadButton) reloadButton->setHidden(true);
        look = lookWithoutError(type);
    }
    // The picture has to be set before the layout pass, which takes the image view's size from it.
    monkeyView->setImage(gfx::imageNamed(look.picture));
    tipLabel->setText(look.text);
    setNeedsLayout();
    layoutIfNeeded();
}

// The picture stands on the vertical middle, with the tip below it and the button under the tip.
// In bounds of 320 by 480, a 100 by 80 picture goes to (110, 160), the tip to (0, 240) and the
// button to (85, 290).
void EaseBlankPageView::layoutSubviews() {
    auto b = bounds();
    if (monkeyView) {
        auto s = monkeyView->image().size();
        monkeyView->setFrame({b.midX() - s.width / 2, b.midY() - s.height, s.width, s.height});
    }
    if (tipLabel) tipLabel->setFrame({0, b.midY(), b.width(), 50});
    if (reloadButton) reloadButton->setFrame({b.midX() - 75, b.midY() + 50, 150, 40});
}

void EaseBlankPageView::reloadButtonClicked(ui::View& sender) {
    setHidden(true);
    removeFromSuperview();
    // The pending call keeps the page (and the sender) alive until it runs.
    auto page = self<EaseBlankPageView>();
    auto button = sender.self<ui::View>();
    // The block is read when the delay ends, not at the tap, so a configuration made within those
    // 0.2 seconds decides what runs, or that nothing does.
    fnd::Queue::main().after(0.2, [page, button] {
        if (page->reloadButtonBlock) page->reloadButtonBlock(*button);
    });
}
