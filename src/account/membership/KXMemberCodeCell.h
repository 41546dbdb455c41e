#pragma once
#include <memory>

#include "account/membership/KXMemberTextCell.h"

namespace ui {
class Button;
}
class KXCodeCountdown;

// The text row with an SMS-code button; the row's own countdown is 60 s.
class KXMemberCodeCell : public KXMemberTextCell {
public:
    explicit KXMemberCodeCell(std::string reuseIdentifier = "");
    ~KXMemberCodeCell() override;
    static std::shared_ptr<KXMemberCodeCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMemberCodeCell>(std::move(reuseIdentifier));
    }

    const std::shared_ptr<ui::Button>& codeBtn() const { return codeBtn_; }
    // The 60-second countdown on the button (restarts when running).
    void startTiming();
    void layoutSubviews() override;

protected:
    double trailingRoom() const override { return 85; }

private:
    std::shared_ptr<ui::Button> codeBtn_;
    std::shared_ptr<KXCodeCountdown> countdown_;
};
