/*
 * Adds a button to a text row and runs a countdown on it. startTiming() starts the countdown,
 * whose changes set the button's title and whether it can be pressed.
 */
#include "account/membership/KXMemberCodeCell.h"

#include "account/KXCodeCountdown.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"

KXMemberCodeCell::KXMemberCodeCell(std::string reuseIdentifier) : KXMemberTextCell(std::move(reuseIdentifier)) {
    codeBtn_ = ui::Button::create();
    codeBtn_->setBackgroundImageForState(gfx::imageNamed("btn_login_new"), ui::ControlStateBit::Normal);
    codeBtn_->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    codeBtn_->setFont(gfx::Font::system(16));
    contentView()->addSubview(codeBtn_);
}

KXMemberCodeCell::~KXMemberCodeCell() {
    // Stops a countdown still running when the row goes away.
    if (countdown_) countdown_->stop();
}

void KXMemberCodeCell::startTiming() {
    // Created at the first start and reused after that, so the handler is attached once.
    if (!countdown_) {
        countdown_ = KXCodeCountdown::create(KXCodeCountdown::Style::CodeRow);
        std::weak_ptr<ui::Button> button = codeBtn_;
        countdown_->changed = [button](const KXCodeCountdown& c) {
            auto b = button.lock();
            if (!b) return;
            // Only the disabled title follows the countdown; the normal one is left alone and
            // shows again when the button is enabled.
            if (!c.enabled) b->setTitleForState(c.title, ui::ControlStateBit::Disabled);
            b->setEnabled(c.enabled);
        };
    }
    countdown_->start();
}

void KXMemberCodeCell::layoutSubviews() {
    KXMemberTextCell::layoutSubviews();
    auto b = bounds();
    // Leaves 24 at the right: in a row 320 wide the button spans 216 to 296.
    codeBtn_->setFrame({b.width() - 24 - 80, 2, 80, b.height() - 18 - 4});
}
