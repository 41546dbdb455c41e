/*
 * Declares a row whose label and arrow are public, with create returning it as a shared pointer
 * under an optional reuse identifier.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A link row "查看商品清单" with an arrow.
class KXMallOrder3Cell : public KXBaseLineCell {
public:
    explicit KXMallOrder3Cell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrder3Cell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrder3Cell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> NameLab;
    std::shared_ptr<ui::ImageView> arrow;
};
