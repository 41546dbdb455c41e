/*
 * Backs the local order screens with a network check, a forgiving amount parser and a tab bar
 * built from plain buttons. The bar's factory lays out equal tabs and selects the first. A tap
 * selects its tab and then calls selectionBlock, whereas setCurrentIndex called from code
 * recolours the titles and moves the indicator without calling the block. Both paths end in
 * setIndicatorProgress, which also takes fractional positions between tabs.
 */
#include "local/order/LocalOrderSupport.h"

#include <algorithm>

#include "local/common/HexColor.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"

namespace localorders {

bool networkReachable() {
    auto& monitor = net::Reachability::shared();
    // Starting the monitor here means the answer comes from a started one, whichever screen asks
    // first.
    if (!monitor.isRunning()) monitor.start();
    return monitor.isReachable();
}

Money amountOf(const std::optional<std::string>& text) {
    if (!text) return Money();
    return Money::parse(*text).value_or(Money());
}

}  // namespace localorders

std::shared_ptr<OrderSegmentBar> OrderSegmentBar::create(const gfx::Rect& frame,
                                                         const std::vector<std::string>& items) {
    auto bar = std::make_shared<OrderSegmentBar>(frame);
    bar->setBackgroundColor(gfx::Color::white());
    const double w = items.empty() ? frame.width() : frame.width() / static_cast<double>(items.size());
    // The bar owns its buttons and they own their actions, so a strong capture would keep the bar
    // alive forever.
    std::weak_ptr<OrderSegmentBar> weak = bar;
    for (size_t i = 0; i < items.size(); ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({w * static_cast<double>(i), 0, w, frame.height()});
        b->setTitleForState(items[i], ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(15));
        b->testId = "orders.tab." + std::to_string(i);
        const int index = static_cast<int>(i);
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, index](ui::Control&) {
            auto me = weak.lock();
            if (!me) return;
            me->setCurrentIndex(index);
            if (me->selectionBlock) me->selectionBlock(index);
        });
        bar->addSubview(b);
        bar->buttons.push_back(b);
    }
    bar->baseLine = ui::View::create(gfx::Rect{0, frame.height() - 0.5, frame.width(), 0.5});
    bar->baseLine->setBackgroundColor(colorFromHexText("C8C7CC"));
    bar->addSubview(bar->baseLine);
    bar->indicator = ui::View::create(gfx::Rect{0, frame.height() - 2, w, 2});
    bar->indicator->setBackgroundColor(colorFromHexText("B80000"));
    bar->addSubview(bar->indicator);
    bar->setCurrentIndex(0);
    return bar;
}

void OrderSegmentBar::setCurrentIndex(int index) {
    if (buttons.empty()) return;
    // An index outside the tabs lands on the nearest one: with two tabs, 5 selects 1 and -1
    // selects 0.
    current_ = std::clamp(index, 0, static_cast<int>(buttons.size()) - 1);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setTitleColorForState(colorFromHexText(static_cast<int>(i) == current_ ? "B80000" : "222222"),
                                          ui::ControlStateBit::Normal);
    setIndicatorProgress(current_);
}

void OrderSegmentBar::setIndicatorProgress(double progress) {
    if (!indicator || buttons.empty()) return;
    const double w = bounds().width() / static_cast<double>(buttons.size());
    const double last = static_cast<double>(buttons.size() - 1);
    // Clamping keeps the indicator inside the bar: at 375 points and two tabs, 0.5 puts it at
    // 93.75 and 1.4 at 187.5.
    indicator->setFrame({w * std::clamp(progress, 0.0, last), bounds().height() - 2, w, 2});
}
