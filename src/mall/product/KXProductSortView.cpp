#include "mall/product/KXProductSortView.h"

#include "platform/ui/Label.h"

KXProductSortView::KXProductSortView(const gfx::Rect& frame) : ui::View(frame) {}

void KXProductSortView::build() {
    setBackgroundColor(gfx::Color::white());
    auto self = std::static_pointer_cast<KXProductSortView>(shared_from_this());
    const char* titles[] = {"价格", "销量", "上架时间"};
    for (int i = 0; i < 3; ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->titleLabel()->setFont(gfx::Font::system(14));
        // The arrow tells the direction: down until chosen ascending.
        b->setTitleForState(std::string(titles[i]) + " ↓", ui::ControlStateBit::Normal);
        b->setTitleForState(std::string(titles[i]) + " ↑", ui::ControlStateBit::Selected);
        b->setTitleColorForState(gfx::Color::fromHex("333333"), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(225, 16, 33), ui::ControlStateBit::Selected);
        b->tag = 10 + i;
        b->addTarget(self, &KXProductSortView::sortAction, ui::ControlEvent::TouchUpInside);
        addSubview(b);
        buttons_.push_back(b);
    }
    line_ = std::make_shared<ui::View>();
    line_->setBackgroundColor(gfx::Color::whiteLevel(0.9));
    addSubview(line_);
    layoutSubviews();
}

void KXProductSortView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto b = bounds();
    double w = b.width() / 3;
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, b.height()});
    line_->setFrame({0, b.height() - 0.5, b.width(), 0.5});
}

void KXProductSortView::sortAction(ui::Button& button) {
    button.setSelected(!button.isSelected());
    if (auto d = delegate.lock()) d->didSortWithType(button.tag - 9, button.isSelected());
}
