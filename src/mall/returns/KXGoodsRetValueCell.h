#pragma once
#include "mall/returns/KXGoodsRetGrayCell.h"

// A key and a value on a clear panel, without the required mark and the arrow.
class KXGoodsRetValueCell : public KXGoodsRetGrayCell {
public:
    explicit KXGoodsRetValueCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetValueCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetValueCell>(std::move(reuseIdentifier));
    }
};
