#pragma once
#include <memory>
#include <string>

#include "account/KXLoginV2TextCell.h"

class CodeCountdown;
namespace ui {
class Button;
}

// The bordered text row with the SMS-code button and its 60-second countdown.
// The screen sets the button's normal title and action; the row only the
// disabled title while it counts.
class KXLoginV2CodeCell : public KXLoginV2TextCell {
public:
    KXLoginV2CodeCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXLoginV2CodeCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXLoginV2CodeCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<ui::Button> codeBtn;

    // Starts (or restarts) the countdown from 60.
    void startTiming();
    bool isTiming() const;
    void layoutSubviews() override;

private:
    std::shared_ptr<CodeCountdown> countdown_;
};
