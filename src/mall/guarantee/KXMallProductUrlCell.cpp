/*
 * Shows a product address under a caption, wrapped by characters and without a line limit. Both
 * the label's frame and the static urlHeight come from urlSize, so a row's height can be found
 * without a cell and still fit the label.
 */
#include "mall/guarantee/KXMallProductUrlCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXMallProductUrlCell::KXMallProductUrlCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    titleBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    titleBtn->setFrame({10, 10, 100, 30});
    titleBtn->setTitleForState("商品链接", ui::ControlStateBit::Normal);
    titleBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    titleBtn->titleLabel()->setFont(gfx::Font::system(14));
    titleBtn->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    contentView()->addSubview(titleBtn);
    // Starts without a size; setUrlString later keeps this origin and replaces width and height.
    urlLab = ui::Label::create(gfx::Rect{10, titleBtn->frame().maxY(), 0, 0});
    urlLab->setFont(gfx::Font::system(14));
    urlLab->setTextColor(gfx::Color::black());
    urlLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    urlLab->setNumberOfLines(0);
    contentView()->addSubview(urlLab);
}

gfx::Size KXMallProductUrlCell::urlSize(const std::string& url) {
    gfx::Size size{0, 0};
    if (!url.empty()) {
        gfx::TextLayout layout(url, gfx::Font::system(14));
        // Font and wrap mode must stay equal to the label's in the constructor, or the measured
        // height no longer fits the text drawn.
        layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
        layout.setMaxWidth(MainScreen::factor() * 300);
        size = layout.size();
    }
    // An empty address skips the measuring and gives 2 by 4.
    return {size.width + 2, size.height + 4};
}

void KXMallProductUrlCell::setUrlString(const std::string& url) {
    // The stored address starts unset, which differs from "", so a first call with an empty
    // address still sizes the label.
    if (urlString_ == url) return;
    urlString_ = url;
    urlLab->setText(url);
    const gfx::Size size = urlSize(url);
    const auto f = urlLab->frame();
    urlLab->setFrame({f.x(), f.y(), size.width, size.height});
    ++sizings;
}
