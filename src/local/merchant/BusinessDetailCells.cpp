/*
 * Three table cells present a merchant's details: an icon with text and a button, a title beside
 * its text, and a title above its text. A bind method copies fields into the labels and asks for
 * layout, and layoutSubviews then places the views from the cell's current size. The two text
 * cells also keep the string that cellHeight measures, so bind before asking for the height. Their
 * height and layout methods repeat the same margins and must be changed together.
 */
#include "local/merchant/BusinessDetailCells.h"

#include "core/views/ColorHex.h"
#include "kit/MainScreen.h"
#include "local/common/HexColor.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
gfx::Color hex(const char* h) { return colorFromHexText(h); }
// A stand-in text so a row without its field keeps the height of one line.
constexpr const char* kOneLine = "呵呵";
}  // namespace

// ---- ImageTextCell

ImageTextCell::ImageTextCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseCell(style, std::move(reuseIdentifier)) {
    imageV = ui::ImageView::create();
    contentView()->addSubview(imageV);
    contentLabel = ui::Label::create();
    contentLabel->setNumberOfLines(0);
    contentLabel->setTextColor(hex("0x272727"));
    contentView()->addSubview(contentLabel);
    phoneBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    phoneBtn->titleLabel()->setFont(gfx::Font::system(15));
    contentView()->addSubview(phoneBtn);
}

std::shared_ptr<ImageTextCell> ImageTextCell::create(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    auto cell = std::make_shared<ImageTextCell>(style, std::move(reuseIdentifier));
    // The button's target is the cell as a shared pointer, which exists only after construction. A
    // cell made by the constructor alone has a button that does nothing.
    cell->phoneBtn->addTarget(cell, &ImageTextCell::buttonClick, ui::ControlEvent::TouchUpInside);
    return cell;
}

// Index 0 is the name row and every other index the address row. Since a reused cell may last have
// served another row, each branch sets the visibility of icon, button and divider again.
void ImageTextCell::bindDataAndIndex(const std::shared_ptr<BusinessdetailInfo>& info, int64_t index) {
    if (!info) return;
    if (index == 0) {
        row_ = Row::Name;
        imageV->setHidden(true);
        contentLabel->setText(info->MerchantsName.value_or(""));
        contentLabel->setFont(gfx::Font::boldSystem(18));
        phoneBtn->setHidden(true);
        if (linview) linview->setHidden(true);
    } else {
        row_ = Row::Address;
        imageV->setHidden(false);
        imageV->setImage(gfx::imageNamed("address"));
        contentLabel->setText(info->Address.value_or(""));
        contentLabel->setFont(gfx::Font::system(14));
        phoneBtn->setHidden(false);
        phoneBtn->tag = kPhoneTag;
        phoneBtn->testId = "merchant.phone";
        phoneBtn->setImageForState(gfx::imageNamed("telephone"), ui::ControlStateBit::Normal);
        // Clears the title and red background that the pay button of the detail row may have left
        // on this shared button.
        phoneBtn->setTitleForState(std::nullopt, ui::ControlStateBit::Normal);
        phoneBtn->setBackgroundImageForState(gfx::Image(), ui::ControlStateBit::Normal);
        // The divider is made the first time an address row is bound and afterwards only hidden or
        // shown, which is why other places test it for null.
        if (!linview) {
            linview = ui::View::create();
            linview->setBackgroundColor(hex("f2f2f2"));
            contentView()->addSubview(linview);
        }
        linview->setHidden(false);
    }
    setNeedsLayout();
}

void ImageTextCell::bindDataWithSectionTwoAndIndex(const std::shared_ptr<BusinessdetailInfo>& info, int64_t) {
    if (!info) return;
    row_ = Row::Detail;
    imageV->setHidden(false);
    imageV->setImage(gfx::imageNamed("shops"));
    contentLabel->setText("商家详情");
    contentLabel->setFont(gfx::Font::boldSystem(18));
    phoneBtn->tag = kPayTag;
    phoneBtn->testId = "merchant.pay";
    // Drops the telephone picture left by an address row, so only the title and the red background
    // show.
    phoneBtn->setImageForState(gfx::Image(), ui::ControlStateBit::Normal);
    phoneBtn->setTitleForState(std::string("付款"), ui::ControlStateBit::Normal);
    phoneBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    // The filled picture has the same 58 by 25 size that layoutSubviews gives the button.
    phoneBtn->setBackgroundImageForState(gfx::Image::filled({58, 25}, hex("0xb80000")), ui::ControlStateBit::Normal);
    // Only the value 0 hides the pay button.
    phoneBtn->setHidden(info->IsBankEnable == 0);
    if (linview) linview->setHidden(true);
    setNeedsLayout();
}

void ImageTextCell::buttonClick(ui::Button& button) {
    auto d = delegate.lock();
    if (!d) return;
    // The tag set by the last bind decides the call; any tag other than kPhoneTag counts as
    // payment.
    if (button.tag == kPhoneTag)
        d->ClickPhoneCallback();
    else
        d->ClickPayMoneyCallback();
}

void ImageTextCell::layoutSubviews() {
    BaseCell::layoutSubviews();
    const double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    const double mid = h / 2;
    switch (row_) {
        // Nothing has been bound yet, so the views keep their frames.
        case Row::None:
            break;
        case Row::Name:
            contentLabel->setFrame({15, 0, w - 25, h});
            break;
        case Row::Address: {
            imageV->setFrame({15, mid - 10, 13, 20});
            // A square as high as the cell, flush with the right edge. At 320 by 50 the button
            // starts at x 270, the label runs from 33 to 265, and the divider stands between them
            // at 267 with 10 points free above and below.
            phoneBtn->setFrame({w - h, imageV->frame().midY() - h / 2, h, h});
            const double x = imageV->frame().maxX() + 5;
            contentLabel->setFrame({x, 0, phoneBtn->frame().x() - 5 - x, h});
            if (linview) linview->setFrame({phoneBtn->frame().x() - 2 - 1, 10, 1, h - 20});
            break;
        }
        case Row::Detail: {
            imageV->setFrame({15, mid - 9, 20, 18});
            // At 320 by 50 the button starts at x 247 and the label runs from 40 to 242. The label
            // keeps this width even when the button is hidden.
            phoneBtn->setFrame({w - 15 - 58, imageV->frame().midY() - 12.5, 58, 25});
            const double x = imageV->frame().maxX() + 5;
            contentLabel->setFrame({x, 0, phoneBtn->frame().x() - 5 - x, h});
            break;
        }
    }
}

// ---- BusinessDetailCell

BusinessDetailCell::BusinessDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseCell(style, std::move(reuseIdentifier)) {
    titleLabel = ui::Label::create();
    titleLabel->setFont(gfx::Font::system(15));
    titleLabel->setTextColor(hex("0x424242"));
    contentView()->addSubview(titleLabel);
    contentLabel = ui::Label::create();
    contentLabel->setNumberOfLines(0);
    contentLabel->setFont(gfx::Font::system(14));
    contentLabel->setTextColor(hex("0x606060"));
    contentView()->addSubview(contentLabel);
}

// Joins the ranges with two spaces: "09:00-12:00" and "14:00-18:00" become "09:00-12:00
// 14:00-18:00". No ranges give an empty string, which the caller replaces for measuring.
std::string BusinessDetailCell::openingHoursText(const BusinessdetailInfo& info) {
    // Every range is shown, however many the merchant entered.
    std::string out;
    for (const auto& range : info.openingRanges()) {
        if (!out.empty()) out += "  ";
        out += range;
    }
    return out;
}

// Row 2 has a title of six characters, about 90 points at font size 15, while the four-character
// titles fit in 60. Height and layout both use this value, so the text column is equally wide in
// each.
double BusinessDetailCell::titleWidth(int64_t row) { return row == 2 ? 95 : 60; }

void BusinessDetailCell::bindDataAndIndex(const std::shared_ptr<BusinessdetailInfo>& info, int64_t row) {
    if (!info) return;
    // Kept because cellHeight and layoutSubviews choose the title width by it. A row outside 1 to
    // 3 changes only this and leaves the earlier texts in place.
    index = row;
    if (row == 1) {
        titleLabel->setText("营业时间");
        // The all-day flag wins over any ranges entered.
        contentLabel->setText(info->IsAllDay == 1 ? std::string("24小时营业") : openingHoursText(*info));
        // The screen keeps this row at 50 points unless the hours need more.
        string = contentLabel->text().empty() ? std::string(kOneLine) : contentLabel->text();
    } else if (row == 2 || row == 3) {
        titleLabel->setText(row == 2 ? "通用价格策略" : "价格策略");
        const auto& text = row == 2 ? info->Common_Strategy : info->Strategy;
        contentLabel->setText(text.value_or(""));
        string = contentLabel->text().empty() ? std::string(kOneLine) : contentLabel->text();
    }
    setNeedsLayout();
}

// Measures in the column layoutSubviews will use, provided the cell is as wide as the screen: at
// 320 points, row 1 gives 320 - 15 - 60 - 20 = 225, and the layout gives 320 - 10 - 85 = 225. The
// 30 is 15 above and 15 below the text. The font must match contentLabel's, also size 14.
double BusinessDetailCell::cellHeight() const {
    const double w = MainScreen::bounds().width() - 15 - titleWidth(index) - 20;
    return gfx::measureText(string, gfx::Font::system(14), w).height + 30;
}

void BusinessDetailCell::layoutSubviews() {
    BaseCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double t = titleWidth(index);
    titleLabel->setFrame({15, 15, t, 20});
    const double x = 15 + t + 10;
    const double textW = w - 10 - x;
    // Never lower than the title's 20 points, so a single line sits level with the title.
    const double textH = std::max(20.0, gfx::measureText(contentLabel->text(), contentLabel->font(), textW).height);
    contentLabel->setFrame({x, 15, textW, textH});
}

// ---- TextCell

TextCell::TextCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseCell(style, std::move(reuseIdentifier)) {
    titleLabel = ui::Label::create();
    titleLabel->setFont(gfx::Font::system(15));
    titleLabel->setTextColor(hex("0x272727"));
    titleLabel->setTextAlignment(gfx::TextAlignment::Left);
    contentView()->addSubview(titleLabel);
    contentLabel = ui::Label::create();
    contentLabel->setNumberOfLines(0);
    contentLabel->setFont(gfx::Font::system(14));
    contentLabel->setTextColor(hex("0x434343"));
    contentView()->addSubview(contentLabel);
}

void TextCell::bindata(const std::shared_ptr<BusinessdetailInfo>& info) {
    if (!info) return;
    titleLabel->setText("简介");
    contentLabel->setText(info->MDescription.value_or(""));
    tmpString = contentLabel->text().empty() ? std::string(kOneLine) : contentLabel->text();
    setNeedsLayout();
}

double TextCell::cellHeight() const {
    const double h = gfx::measureText(tmpString, gfx::Font::system(14), MainScreen::bounds().width() - 30).height;
    return h + (contentLabel->text().empty() ? 30 : 44);
}

void TextCell::layoutSubviews() {
    BaseCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    // The title's height follows its font, and the text below moves with it. The fixed 44 in
    // cellHeight does not, so a larger title font needs that number raised.
    const double th = titleLabel->font().lineHeight();
    titleLabel->setFrame({15, 10, w - 30, th});
    const double textW = w - 30;
    contentLabel->setFrame({15, titleLabel->frame().maxY() + 10, textW,
                            gfx::measureText(contentLabel->text(), contentLabel->font(), textW).height});
}
