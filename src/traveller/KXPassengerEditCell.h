#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class TextField;
}

// A form row with one number field 100 points in (for a phone that receives the booking's texts).
class KXPassengerEditCell : public KXBaseLineCell {
public:
    explicit KXPassengerEditCell(std::string reuseIdentifier);
    static std::shared_ptr<KXPassengerEditCell> create(std::string reuseIdentifier);
    std::shared_ptr<ui::TextField> textField;
};
