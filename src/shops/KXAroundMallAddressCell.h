#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// A partner shop's address beside a button that calls the shop.
class KXAroundMallAddressCell : public KXBaseLineCell {
public:
    static constexpr const char* kIdentifier = "addr";
    explicit KXAroundMallAddressCell(std::string reuseIdentifier = kIdentifier);
    static std::shared_ptr<KXAroundMallAddressCell> create(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Button> telBtn;
    std::shared_ptr<ui::View> divider;

    void layoutSubviews() override;

private:
    void build();
};
