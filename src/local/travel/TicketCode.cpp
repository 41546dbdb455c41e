/*
 * Builds what the ticket screens show in common: the code text and its picture, amounts and counts
 * read from reply texts, the coloured count line, the heading row and the display's brightness.
 * The code goes in two steps, first the text from the two ids, then the picture from that text.
 * Counts go the same way, from text to number in countOf and from numbers to words in
 * ticketCountText. The brightness object keeps state between calls and expects its appear and
 * disappear calls to follow the screen's own.
 */
#include "local/travel/TicketCode.h"

#include "core/StringAddition.h"
#include "local/common/HexColor.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace travel {

// The ids go in as they are, without escaping: "12" and "7" give "travel&tid=12&sid=7".
std::string ticketCodeText(const std::string& tId, const std::string& merId) {
    return "travel&tid=" + tId + "&sid=" + merId;
}

gfx::Image ticketCodeImage(const std::string& codeText, int sidePixels, int quietModules) {
    auto image = gfx::qrCodeImage(base64EncodedString(codeText), sidePixels, gfx::QRLevel::L, quietModules);
    return image ? *image : gfx::Image();
}

Money amountOf(const std::optional<std::string>& text) { return Money::leading(text); }

// Reads the leading digits and stops at the first other character: "2张" gives 2, while "-3" and
// "abc" give 0.
int64_t countOf(const std::optional<std::string>& text) {
    if (!text) return 0;
    int64_t n = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Ends the reading before a long row of digits could overflow. The result may still pass
        // the limit by one digit: "12345678" stops at 1234567.
        if (n > 1000000) break;
    }
    return n;
}

// A part whose count is zero or negative is left out, and the plus sign appears only when adults
// precede the children: 0 and 1 give "儿童票1张".
gfx::AttributedString ticketCountText(int64_t adults, int64_t children, double fontSize) {
    const gfx::Color grey = colorFromHexText("343434");
    const gfx::Color red = gfx::Color::rgb255(184, 0, 0);
    gfx::AttributedString out("", gfx::Font::system(fontSize), grey);
    auto words = [&](const std::string& t) { out.append(t, {.color = grey}); };
    auto count = [&](int64_t n) { out.append(std::to_string(n) + "张", {.color = red}); };
    if (adults > 0) {
        words("成人票");
        count(adults);
    }
    if (children > 0) {
        words(adults > 0 ? "+儿童票" : "儿童票");
        count(children);
    }
    return out;
}

// The frames given here are provisional, since layoutSubviews sets them anew from the row's real
// size. The tap area is added last so that it lies above the icon and the labels and receives the
// touches.
TicketHeaderCell::TicketHeaderCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::white());
    iconView = ui::ImageView::create(gfx::Rect{12.5, 16, 20, 17});
    titleLabel = ui::Label::create(gfx::Rect{38, 0, 120, kHeight});
    titleLabel->setFont(gfx::Font::system(16));
    titleLabel->setTextColor(colorFromHexText("343434"));
    titleLabel->tag = 102;
    dateLabel = ui::Label::create(gfx::Rect{0, 0, 0, kHeight});
    dateLabel->setFont(gfx::Font::system(13));
    dateLabel->setTextColor(colorFromHexText("343434"));
    dateLabel->setTextAlignment(gfx::TextAlignment::Right);
    dateLabel->tag = 103;
    tapArea = ui::Button::createWithType(ui::ButtonType::Custom);
    tapArea->tag = 104;
    contentView()->addSubview(iconView);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(dateLabel);
    contentView()->addSubview(tapArea);
}

std::shared_ptr<TicketHeaderCell> TicketHeaderCell::create(std::string reuseIdentifier) {
    return std::make_shared<TicketHeaderCell>(std::move(reuseIdentifier));
}

void TicketHeaderCell::configure(const std::string& icon, const std::string& title, const std::string& date) {
    iconView->setImage(gfx::imageNamed(icon));
    titleLabel->setText(title);
    dateLabel->setText(date);
}

// The base class lays out first, as the content view's bounds are read right after. The date takes
// the width left beside the title: a row 320 wide gives it 320 - 112 - 12.5 = 195.5.
void TicketHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    iconView->setFrame({12.5, (b.height() - 17) / 2, 20, 17});
    titleLabel->setFrame({38, 0, 72, b.height()});
    dateLabel->setFrame({112, 0, b.width() - 112 - 12.5, b.height()});
    tapArea->setFrame(b);
}

// The brightness is remembered on the first call alone, so a repeated call does not climb: from
// 0.5 it sets 0.7 both times, not 0.9.
void CodeBrightness::screenWillAppear() {
    auto& screen = ui::Screen::main();
    if (!before_) before_ = screen.brightness();
    screen.setBrightness(*before_ + 0.2);
    ui::Application::shared().idleTimerDisabled = true;
}

// Without a remembered brightness nothing is touched, which makes a second call, or one with no
// appearance before it, harmless to the display and the idle timer.
void CodeBrightness::screenWillDisappear() {
    if (!before_) return;
    ui::Screen::main().setBrightness(*before_);
    before_.reset();
    ui::Application::shared().idleTimerDisabled = false;
}

// Covers an owner destroyed while its code is still showing; after a normal disappearance this
// does nothing.
CodeBrightness::~CodeBrightness() { screenWillDisappear(); }

}  // namespace travel
