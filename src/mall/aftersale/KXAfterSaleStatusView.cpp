/*
 * Shows the progress text of a case on a coloured panel that grows with the text, and offers a
 * call to the service hotline. setSaleInfo puts the text in the label, refits the height and
 * connects link taps. A tap opens an action sheet, and confirming there opens the phone URL. The
 * number comes from the settings each time it is needed, so nothing here caches it.
 */
#include "mall/aftersale/KXAfterSaleStatusView.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "kit/Strings.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace {
constexpr const char* kWaiting = "您的售后申请已成功,请耐心等待客服审核";

// Keeps only the digits, so a setting such as 400-123 4567 becomes 4001234567. A setting without
// digits gives an empty string.
std::string hotlineDigits() {
    std::string digits;
    for (char c : fnd::Settings::shared().text("customerServiceHotline"))
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}
}  // namespace

// The height given at creation is kept as the lower limit for fitHeight, so a panel created with
// zero height is sized by its text alone.
KXAfterSaleStatusView::KXAfterSaleStatusView(const gfx::Rect& frame) : ui::View(frame), minHeight_(frame.height()) {
    setBackgroundColor(gfx::Color::fromHex("366cbe"));
    caption = ui::Label::create(gfx::Rect{23, 22, frame.width() - 23 - 72, 17});
    caption->setFont(gfx::Font::system(14));
    caption->setTextColor(gfx::Color::white());
    caption->setBackgroundColor(gfx::Color::clear());
    caption->setText("处理进度:");
    addSubview(caption);

    info = ui::LinkLabel::create(gfx::Rect{23, 49, frame.width() - 46, 16});
    info->setFont(gfx::Font::system(13));
    info->setTextColor(gfx::Color::white());
    info->setBackgroundColor(gfx::Color::clear());
    info->setNumberOfLines(0);
    info->linkColor = gfx::Color::white();
    info->underlinesLinks = true;
    info->setHTML(kWaiting);
    info->testId = "aftersale-status-text";
    addSubview(info);

    icon_ = ui::ImageView::create(kitImage("order_service_icon"));
    addSubview(icon_);
}

void KXAfterSaleStatusView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width();
    auto s = icon_->image().size();
    icon_->setFrame({w - 10 - s.width, (bounds().height() - s.height) / 2, s.width, s.height});
    caption->setFrame({23, 22, w - 23 - 72, 17});
    auto fit = info->sizeThatFits({textWidth(), 1000});
    info->setFrame({23, 49, textWidth(), fit.height});
}

double KXAfterSaleStatusView::textWidth() const {
    // Clear of the service mark at the right.
    return std::max(0.0, bounds().width() - 23 - icon_->image().size().width - 18);
}

// Measures the text at the same width layoutSubviews uses, or the panel and label would disagree.
// A text 48 high needs 49 + 48 + 14 = 111, so a panel with a minimum of 80 grows to 111, while one
// line of 16 needs 79 and stays at 80.
void KXAfterSaleStatusView::fitHeight() {
    const double text = info->sizeThatFits({textWidth(), 1000}).height;
    auto f = frame();
    setFrame({f.x(), f.y(), f.width(), std::max(minHeight_, 49 + text + 14)});
    layoutSubviews();
}

void KXAfterSaleStatusView::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    if (record == saleInfo) return;
    saleInfo = record;
    statusDesc = record ? afterSaleProgressText(*record) : std::string();
    info->setHTML(statusDesc);
    // Has to follow setHTML, because it measures the text the label now holds. A null record
    // leaves empty text.
    fitHeight();
    // This view owns the label and the label keeps the handler, so a strong capture would be a
    // cycle.
    auto weak = weakSelf<KXAfterSaleStatusView>();
    info->onLinkTap = [weak](const std::string& url) {
        if (auto self = weak.lock()) self->HTMLLabelDidSelectLinkWithURL(url);
    };
    setNeedsLayout();
}

// The URL is ignored: whichever link is tapped, the hotline sheet opens.
void KXAfterSaleStatusView::HTMLLabelDidSelectLinkWithURL(const std::string&) { didClickPhone(); }

std::string KXAfterSaleStatusView::hotlineText() {
    std::string d = hotlineDigits();
    // Splits 4001234567 into 400-123-4567. Fewer than seven digits are returned whole, as the last
    // group would be empty or substr would throw on a start past the end.
    if (d.size() < 7) return d;
    return d.substr(0, 3) + "-" + d.substr(3, 3) + "-" + d.substr(6);
}

// Uses the bare digits, without the dashes that hotlineText adds for display.
std::string KXAfterSaleStatusView::hotlineURL() { return "telprompt://" + hotlineDigits(); }

void KXAfterSaleStatusView::didClickPhone() {
    auto weak = weakSelf<KXAfterSaleStatusView>();
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, localizedString("cancel"),
                                             "拨打电话 " + hotlineText());
    sheet->completion = [weak](ui::ActionSheet& s, int index) {
        if (auto self = weak.lock()) self->actionSheetClickedButtonAtIndex(s, index);
    };
    sheet->showInView(self<ui::View>());
}

void KXAfterSaleStatusView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // Only the call button goes on to dial; cancelling ends here.
    if (index != sheet.destructiveButtonIndex) return;
    ui::Application::shared().openURL(hotlineURL());
}
