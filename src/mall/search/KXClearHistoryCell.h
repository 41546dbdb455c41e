#pragma once
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

// The last row of the search history: its clear button, to which the screen attaches its action.
class KXClearHistoryCell : public ui::TableViewCell {
public:
    explicit KXClearHistoryCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = "clearHistory");
    std::shared_ptr<ui::Button> clearBtn;
    void layoutSubviews() override;
};
