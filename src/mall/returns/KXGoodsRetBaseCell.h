#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

// A plain row of the return screens, nothing beyond a table cell.
class KXGoodsRetBaseCell : public ui::TableViewCell {
public:
    explicit KXGoodsRetBaseCell(std::string reuseIdentifier = "")
        : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    static std::shared_ptr<KXGoodsRetBaseCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetBaseCell>(std::move(reuseIdentifier));
    }
};
