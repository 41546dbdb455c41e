#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"

// The table payment's choice: an alert without title or message whose buttons, all of the
// destructive kind, are stacked one under another in dark red on a background tiled from
// "fengexian". A button tells the completion its index, then the alert goes.
class TablePayChoiceAlert : public ui::AlertView {
    FND_CREATE(TablePayChoiceAlert)
public:
    static constexpr double kButtonHeight = 44;
    static constexpr double kWidth = 270;
    // The colour of the destructive buttons: RGB 128/0/0.
    static gfx::Color destructiveColor();

    TablePayChoiceAlert();
    static std::shared_ptr<TablePayChoiceAlert> createWith(const std::vector<std::string>& titles);

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> tiles_;
};
