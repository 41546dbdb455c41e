#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// A notice in red, underlined over its whole length.
class KXGoodsRetWarningCell : public ui::TableViewCell {
public:
    explicit KXGoodsRetWarningCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetWarningCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetWarningCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> warningLabel;
    // Only fills the label.
    void setWarning(const std::string& text);
};
