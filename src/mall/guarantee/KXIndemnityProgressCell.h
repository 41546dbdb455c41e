#pragma once
#include <memory>
#include <string>

#include "HttpKit/Product/KXMallGuijiupeiOrderLogItem.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

// One step of a price-guarantee claim on a time line: the newest step in red with its own icon.
class KXIndemnityProgressCell : public KXBaseLineCell {
public:
    explicit KXIndemnityProgressCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXIndemnityProgressCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXIndemnityProgressCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXMallGuijiupeiOrderLogItem> progress;
    bool isFrist = false;
    std::shared_ptr<ui::View> upLine, downLine;
    std::shared_ptr<ui::ImageView> stepIcon;

    void setProgress(const std::shared_ptr<KXMallGuijiupeiOrderLogItem>& step);
    void setIsFrist(bool first);
    void layoutSubviews() override;
    // The height of a step's text: 14-point system font within 280/320 of the screen, at most 200.
    static double contentHeight(const std::string& content);
};
