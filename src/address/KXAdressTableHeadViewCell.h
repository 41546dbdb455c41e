#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

// The add-address row: "+" and "新增收货地址" with a disclosure arrow.
class KXAdressTableHeadViewCell : public KXBaseLineCell {
public:
    explicit KXAdressTableHeadViewCell(const std::string& reuseIdentifier);
};
