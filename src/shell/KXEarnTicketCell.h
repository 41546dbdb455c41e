/*
 * Declares a table row that holds two buttons, each tied to an integer earn type, and the delegate
 * interface that is told which type was chosen.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
}

class KXEarnTicketDelegate {
public:
    virtual ~KXEarnTicketDelegate() = default;
    virtual void didSelectWithEarnType(int64_t type) {}
};

// A row of two picture buttons, one earn type each.
class KXEarnTicketCell : public ui::TableViewCell {
    FND_CREATE(KXEarnTicketCell)
public:
    explicit KXEarnTicketCell(std::string reuseIdentifier = "cell");

    std::shared_ptr<ui::Button> leftView, rightView;
    bool isFull = false;
    int64_t leftType = 0, rightType = 0;
    // Weak, so that a cell does not keep its delegate alive; it has to be locked before use.
    std::weak_ptr<KXEarnTicketDelegate> delegate;

    void setLeftType(int64_t t);
    void setRightType(int64_t t);
    void updateViewIconWith(int64_t type);
    void buttonAction(ui::Button& b);
    void layoutSubviews() override;
    void prepareForReuse() override;
};
