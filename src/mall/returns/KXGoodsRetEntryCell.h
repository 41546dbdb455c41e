#pragma once
#include "mall/returns/KXGoodsRetGrayCell.h"

namespace ui {
class TextField;
}

// A key with a text field where the value would be, on a grey panel.
class KXGoodsRetEntryCell : public KXGoodsRetGrayCell {
public:
    explicit KXGoodsRetEntryCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetEntryCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetEntryCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::TextField> textField;
};
