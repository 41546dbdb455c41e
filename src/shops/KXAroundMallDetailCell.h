#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

class KXQRCodeShop;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A partner shop's written description under a wide picture, sized to the text. The detail screen
// shows the service's HTML instead; this cell is kept for a plain-text description.
class KXAroundMallDetailCell : public KXBaseLineCell {
public:
    explicit KXAroundMallDetailCell(std::string reuseIdentifier = "detail");
    static std::shared_ptr<KXAroundMallDetailCell> create(std::string reuseIdentifier = "detail");

    std::shared_ptr<ui::ImageView> pictureView;
    std::shared_ptr<ui::Label> titleLabel, detailLabel;
    std::shared_ptr<ui::View> rule;

    void setWithShop(const std::shared_ptr<KXQRCodeShop>& shop);

private:
    void build();
};
