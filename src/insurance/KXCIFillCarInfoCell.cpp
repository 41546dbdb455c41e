/*
 * Draws one server-defined input as a table row and writes the member's edits straight back into
 * that input. Each control is built only when a kind first needs it; `setInfoType` decides which
 * one is visible, while `layoutSubviews` and `heightFor` give long values room to wrap. An edit
 * goes into the shared input object first and only then to the weakly held delegate, so a delegate
 * that reloads its table finds the new value already stored.
 */
#include "insurance/KXCIFillCarInfoCell.h"

#include <algorithm>
#include <cmath>

#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXCIFillCarInfoCell::KXCIFillCarInfoCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setTextColor(gfx::Color::black());
}

std::shared_ptr<KXCIFillCarInfoCell> KXCIFillCarInfoCell::create() { return std::make_shared<KXCIFillCarInfoCell>(); }

const std::shared_ptr<ui::TextField>& KXCIFillCarInfoCell::inputTF() {
    if (!inputTF_) {
        double width = MainScreen::bounds().width();
        inputTF_ = ui::TextField::create(gfx::Rect{120, 10, width - 130, 24});
        inputTF_->textAlignment = gfx::TextAlignment::Right;
        inputTF_->font = gfx::Font::system(16);
        inputTF_->delegate = weakSelf<KXCIFillCarInfoCell>();
        contentView()->addSubview(inputTF_);
    }
    return inputTF_;
}

const std::shared_ptr<ui::Label>& KXCIFillCarInfoCell::descLab() {
    if (!descLab_) {
        double width = MainScreen::bounds().width();
        // A starting frame only: `layoutSubviews` replaces it with one measured from the content
        // view, which is narrower when an arrow is shown.
        descLab_ = ui::Label::create(gfx::Rect{120, 10, width - 145, 24});
        descLab_->setTextAlignment(gfx::TextAlignment::Right);
        descLab_->setTextColor(gfx::Color::black());
        descLab_->setFont(gfx::Font::system(16));
        // A model's full description is longer than the row: it goes on over more lines, the row
        // growing for them (`heightFor`).
        descLab_->setNumberOfLines(0);
        contentView()->addSubview(descLab_);
    }
    return descLab_;
}

const std::shared_ptr<ui::Button>& KXCIFillCarInfoCell::checkBtn() {
    if (!checkBtn_) {
        checkBtn_ = ui::Button::createWithType(ui::ButtonType::Custom);
        checkBtn_->setFrame({MainScreen::bounds().width() / 320 * 280, 0, 44, 44});
        checkBtn_->setImageForState(gfx::imageNamed("icon_check"), ui::ControlStateBit::Normal);
        checkBtn_->setImageForState(gfx::imageNamed("icon_check_on"), ui::ControlStateBit::Selected);
        // The cell owns the button and the button keeps this handler, so a strong capture would be
        // a cycle that keeps both alive.
        auto weak = weakSelf<KXCIFillCarInfoCell>();
        checkBtn_->addTarget(
            weak,
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->toggle();
            },
            ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(checkBtn_);
    }
    return checkBtn_;
}

void KXCIFillCarInfoCell::setInfoType(const std::shared_ptr<KXCICarInfoFillType>& input) {
    // Compared by pointer, not by content: the same input set again skips the switch of controls
    // but still gets its value refreshed below.
    if (input != infoType) {
        infoType = input;
        textLabel()->setText(input ? input->inputShowName.value_or("") : "");
        int kind = input ? input->kind() : 0;
        switch (kind) {
            case 10:
                // The other controls are reached through the fields, since the accessors would
                // build a control just to hide it. A row reused from kind 10 for kind 21 hides its
                // text field and shows the label.
                if (descLab_) descLab_->setHidden(true);
                if (checkBtn_) checkBtn_->setHidden(true);
                inputTF()->setHidden(false);
                inputTF()->returnKeyType = ui::ReturnKeyType::Next;
                setAccessoryType(ui::TableViewCellAccessoryType::None);
                break;
            case 20:
                if (inputTF_) inputTF_->setHidden(true);
                if (descLab_) descLab_->setHidden(true);
                checkBtn()->setHidden(false);
                setAccessoryType(ui::TableViewCellAccessoryType::None);
                break;
            case 21:
            case 40:
            case 100:
                descLab()->setHidden(false);
                if (checkBtn_) checkBtn_->setHidden(true);
                if (inputTF_) inputTF_->setHidden(true);
                setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
                break;
            default:
                break;
        }
    }
    if (!input) return;
    // A reused row always shows the current input's value, whichever control it uses.
    std::string value = input->value.value_or("");
    if (inputTF_ && !inputTF_->isHidden()) inputTF_->setText(value);
    if (checkBtn_ && !checkBtn_->isHidden()) {
        isChecked = fnd::intValue(value) != 0;
        checkBtn_->setSelected(isChecked);
    }
    if (descLab_ && !descLab_->isHidden()) descLab_->setText(value);
}

// The label keeps 10 points above and below, so a 44-point row gives it 24 and a 59-point row
// gives it 39. `heightFor` adds back the same 20 points; change both together.
void KXCIFillCarInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double h = contentView()->bounds().height();
    textLabel()->setFrame({10, (h - 20) / 2, 100, 20});
    // The content view ends where the arrow begins: the value stops a little before it.
    if (descLab_)
        descLab_->setFrame({120, 10, std::max(0.0, contentView()->bounds().width() - 125), std::max(24.0, h - 20)});
}

double KXCIFillCarInfoCell::heightFor(const std::shared_ptr<KXCICarInfoFillType>& input, double width) {
    if (!input || input->value.value_or("").empty()) return 44;
    // Measured on a row laid out as the shown one is, its arrow included.
    auto probe = create();
    // A fresh cell has no input yet, so this builds the control for the kind. Kinds 10 and 20
    // never make the label and end at the plain 44 below.
    probe->setInfoType(input);
    probe->setFrame({0, 0, width, 44});
    probe->layoutIfNeeded();
    probe->contentView()->layoutIfNeeded();
    if (!probe->descLab_ || probe->descLab_->isHidden()) return 44;
    const double lines = probe->descLab_->sizeThatFits({probe->descLab_->bounds().width(), 0}).height;
    // Rounded up so that the last line is not cut: text measuring 38.2 becomes 39 and the row 59,
    // while a single line of 20 would give 40 and is raised to 44.
    return std::max(44.0, std::ceil(lines) + 20);
}

void KXCIFillCarInfoCell::textFieldDidEndEditing(ui::TextField& field) {
    if (infoType) infoType->value = field.text();
    // Holds the cell through the call, as the delegate may reload the table and drop the last
    // other reference to it.
    auto keep = self<KXCIFillCarInfoCell>();
    if (auto d = delegate.lock()) d->didTextInputFinished(*this);
}

bool KXCIFillCarInfoCell::textFieldShouldReturn(ui::TextField&) {
    // The tag is the row's section, so Return in section 2 asks for the next text row from section
    // 3 on.
    if (auto d = delegate.lock()) d->didTextInputNext(tag + 1);
    return true;
}

void KXCIFillCarInfoCell::toggle() {
    auto& box = checkBtn();
    box->setSelected(!box->isSelected());
    isChecked = box->isSelected();
    // Stored before the delegate is told: a reload reads the tick back from this value, and an old
    // one would undo the tap.
    if (infoType) infoType->value = isChecked ? "1" : "0";
    if (auto d = delegate.lock()) d->didEidtCheckStatus(isChecked);
}
