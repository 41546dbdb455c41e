#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Product/KXIndemnityinfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The claim's "描述" row: the member's explanation and the uploaded pictures' thumbnails.
class KXMallGuijiupeiDescriptionCell : public KXBaseLineCell {
public:
    explicit KXMallGuijiupeiDescriptionCell(std::string reuseIdentifier);
    static std::shared_ptr<KXMallGuijiupeiDescriptionCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXMallGuijiupeiDescriptionCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<KXIndemnityinfo> descriptionData;
    std::function<void(size_t)> didClickImage;
    std::shared_ptr<ui::Label> titleLab, descLab;
    std::vector<std::shared_ptr<ui::Button>> imgButtons;

    void setDescriptionData(const std::shared_ptr<KXIndemnityinfo>& info);
    void setDidClickImage(std::function<void(size_t)> block) { didClickImage = std::move(block); }
    void imgClick(const ui::Button& button);
    // The explanation's height (four lines) and the row's, its thumbnails below.
    static double explanationHeight();
    static double rowHeight();
};
