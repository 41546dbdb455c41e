/*
 * Puts a code button beside the text field and disables it while a countdown runs. startTiming
 * starts the countdown, which reports each change through a callback that updates the button.
 */
#include "account/KXLoginV2CodeCell.h"

#include "account/CodeCountdown.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"

KXLoginV2CodeCell::KXLoginV2CodeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXLoginV2TextCell(style, std::move(reuseIdentifier)) {
    codeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    codeBtn->setBackgroundImageForState(gfx::imageNamed("btn_login_new"), ui::ControlStateBit::Normal);
    codeBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    codeBtn->setFont(gfx::Font::system(16));
    contentView()->addSubview(codeBtn);

    countdown_ = CodeCountdown::create(CodeCountdown::Style::CodeRow);
    // The button is held weakly: a reused row keeps its countdown, the countdown does not keep the row.
    countdown_->changed = [weak = std::weak_ptr<ui::Button>(codeBtn)](const CodeCountdown& c) {
        auto button = weak.lock();
        if (!button) return;
        // Only the disabled title is written, so the screen's normal title shows again once the
        // button is enabled.
        if (!c.enabled) button->setTitleForState(c.title, ui::ControlStateBit::Disabled);
        button->setEnabled(c.enabled);
    };
}

void KXLoginV2CodeCell::startTiming() { countdown_->start(); }

bool KXLoginV2CodeCell::isTiming() const { return countdown_->isRunning(); }

void KXLoginV2CodeCell::layoutSubviews() {
    KXLoginV2TextCell::layoutSubviews();  // then narrower, beside the button
    auto b = contentView()->bounds();
    double w = b.width(), h = b.height();
    // The 48 is two side margins of 24, then 80 for the button and 5 between. At width 320 the
    // field spans 24 to 211 and the button starts at 216.
    textField->setFrame({24, 0, w - 48 - 80 - 5, h - 18});
    codeBtn->setFrame({w - 24 - 80, 2, 80, h - 18 - 4});
}
