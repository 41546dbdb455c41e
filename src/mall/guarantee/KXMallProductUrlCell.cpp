#include "mall/guarantee/KXMallProductUrlCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Label.h"

KXMallProductUrlCell::KXMallProductUrlCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    titleLab = ui::Label::create(gfx::Rect{10, 10, 200, 20});
    titleLab->setFont(gfx::Font::system(15));
    titleLab->setText("商品链接");
    contentView()->addSubview(titleLab);
    urlLab = ui::Label::create(gfx::Rect{10, 38, MainScreen::factor() * 300, 0});
    urlLab->setFont(gfx::Font::system(14));
    urlLab->setTextColor(gfx::Color::whiteLevel(0.4));
    urlLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    urlLab->setNumberOfLines(0);
    contentView()->addSubview(urlLab);
}

double KXMallProductUrlCell::urlHeight(const std::string& url) {
    gfx::TextLayout layout(url, gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(MainScreen::factor() * 300);
    return layout.size().height;
}

void KXMallProductUrlCell::setUrlString(const std::string& url) {
    urlLab->setText(url);
    auto f = urlLab->frame();
    urlLab->setFrame({f.x(), f.y(), f.width(), urlHeight(url)});
}
