#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A row with a small icon and a grey caption, opening a page; the user fills both.
class KXFolwerPicDetailCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "FolwerPicDetailCell";
    explicit KXFolwerPicDetailCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXFolwerPicDetailCell> create() { return std::make_shared<KXFolwerPicDetailCell>(); }
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> caption;
};
