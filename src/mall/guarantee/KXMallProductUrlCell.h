#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// The competitor's product link of a claim, under "商品链接", as tall as the link needs.
class KXMallProductUrlCell : public KXBaseLineCell {
public:
    explicit KXMallProductUrlCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallProductUrlCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallProductUrlCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> titleLab, urlLab;
    void setUrlString(const std::string& url);
    // The link's height in the 14-point system font within 300/320 of the screen.
    static double urlHeight(const std::string& url);
};
