#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/IndexPath.h"

namespace ui {
class Button;
}

class KXCICheckBoxCell;

class KXCICheckBoxCellDelegate {
public:
    virtual ~KXCICheckBoxCellDelegate() = default;
    // The box was toggled by a tap.
    virtual void checkBoxCellIsChecked(KXCICheckBoxCell& cell) {}
};

// A row with a text, a right-aligned detail and a check box at the right.
class KXCICheckBoxCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "checkBoxCell";
    KXCICheckBoxCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXCICheckBoxCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Subtitle,
                                                    std::string reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<ui::Button> checkBtn;
    bool isChecked = false;
    std::optional<ui::IndexPath> path;
    std::weak_ptr<KXCICheckBoxCellDelegate> delegate;

    // Shows the state without telling anyone; nothing when it is already shown.
    void setIsChecked(bool checked);
    void setPath(const ui::IndexPath& p) { path = p; }
    void layoutSubviews() override;
};
