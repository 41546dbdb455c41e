/*
 * Builds a table row with two bordered buttons side by side, one for cash coupons and one for the
 * balance, and passes their taps to the delegate. The setup step creates both buttons with plain
 * titles. Later the two setters replace a title with one that contains an amount and then place it
 * again, because the title's size has changed. A tap runs the cell's own action method, which
 * forwards it if the delegate still exists.
 */
#include "mine/KXMineInfoWalletCell.h"

#include "core/Money.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXImageButton.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMineInfoWalletCell::KXMineInfoWalletCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

namespace {
std::shared_ptr<KXImageButton> walletButton(const gfx::Rect& frame, const char* image, gfx::Point imageOrigin,
                                            const gfx::Color& titleColor) {
    auto b = KXImageButton::create();
    b->type = 1;
    b->setFrame(frame);
    b->setBackgroundColor(gfx::Color::white());
    b->setBorder(1, gfx::Color::whiteLevel(0.9));
    b->setFont(gfx::Font::system(13));
    b->setImageForState(gfx::imageNamed(image), ui::ControlStateBit::Normal);
    b->setTitleColorForState(titleColor, ui::ControlStateBit::Normal);
    b->imageOrigin = imageOrigin;
    return b;
}

// The title's origin: x 47, centred in the 44-point button.
void placeTitle(KXImageButton& b) {
    // The label must be fitted before its height is read on the next line. A fitted height of 16,
    // for example, gives a top of (44 - 16) / 2 = 14. Call this after each title change.
    b.titleLabel()->sizeToFit();
    b.titleOrigin = {47, (44 - b.titleLabel()->frame().height()) / 2};
    b.setNeedsLayout();
}
}  // namespace

void KXMineInfoWalletCell::setUp() {
    double w = MainScreen::bounds().width();
    setFrame({0, 0, w, 55});
    setBackgroundColor(std::nullopt);
    setBackgroundView(nullptr);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto weak = weakSelf<KXMineInfoWalletCell>();
    // Both buttons are w / 2 - 9 wide, which leaves 6 points at each edge and between them. At a
    // width of 320 they span 6 to 157 and 163 to 314.
    pointBtn = walletButton({6, 6, w / 2 - 9, 44}, "icon_tehuobi", {12, 12}, gfx::Color::rgb255(255, 153, 67));
    pointBtn->testId = "mine-points";
    // The cell owns the button and the button owns this closure, so a strong capture would form a
    // cycle and keep the cell alive.
    pointBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->pointsAction();
    });
    balanceBtn =
        walletButton({w / 2 + 3, 6, w / 2 - 9, 44}, "icon_mypocket", {12, 15}, gfx::Color::rgb255(255, 59, 113));
    balanceBtn->testId = "mine-balance";
    balanceBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->balanceAction();
    });
    contentView()->addSubview(pointBtn);
    contentView()->addSubview(balanceBtn);
    pointBtn->setTitleForState(std::string("现金券"), ui::ControlStateBit::Normal);
    balanceBtn->setTitleForState(std::string("余额"), ui::ControlStateBit::Normal);
    placeTitle(*pointBtn);
    placeTitle(*balanceBtn);
}

void KXMineInfoWalletCell::setVirtualBalance(const std::optional<std::string>& text) {
    virtualBalance = text;
    // The coupon text is shown as it was passed in, without parsing, and a missing value becomes
    // "0".
    pointBtn->setTitleForState("现金券:" + (text ? *text : std::string("0")), ui::ControlStateBit::Normal);
    placeTitle(*pointBtn);
}

void KXMineInfoWalletCell::setCashBalance(const std::optional<std::string>& text) {
    cashBalance = text;
    // Read exactly: a balance is money, shown with two decimals (0.00 for none or a text that starts with no number).
    Money amount = Money::leading(text);
    // The title is built from the parsed amount, while cashBalance keeps the text as received.
    // "12.5" is therefore stored unchanged but shown as 12.50.
    balanceBtn->setTitleForState("余额:" + amount.text(), ui::ControlStateBit::Normal);
    placeTitle(*balanceBtn);
}

void KXMineInfoWalletCell::balanceAction() {
    if (auto d = delegate.lock()) d->didClickBalanceButton();
}
void KXMineInfoWalletCell::pointsAction() {
    if (auto d = delegate.lock()) d->didClickPointsButton();
}
