#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Under a follow-up: the earlier comment's text and time in a grey box.
class EarlierCommentCell : public ui::TableViewCell {
public:
    explicit EarlierCommentCell(std::string reuseIdentifier);
    static std::shared_ptr<EarlierCommentCell> create(std::string reuseIdentifier) {
        return std::make_shared<EarlierCommentCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::View> box;
    std::shared_ptr<ui::Label> textLab, timeLab;
    void setComment(const std::optional<std::string>& text, const std::optional<std::string>& time);
    static double heightFor(const std::optional<std::string>& text);
};

// Under a follow-up: up to four thumbnails of the earlier comment's pictures ("thumb").
class EarlierPhotosCell : public ui::TableViewCell {
public:
    static constexpr size_t kThumbs = 4;
    explicit EarlierPhotosCell(std::string reuseIdentifier);
    static std::shared_ptr<EarlierPhotosCell> create(std::string reuseIdentifier) {
        return std::make_shared<EarlierPhotosCell>(std::move(reuseIdentifier));
    }
    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
    void setPhotos(const std::vector<fnd::Value>& pictures);
};
