#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// A product's address under the caption "商品链接", the label as tall as the address needs.
class KXMallProductUrlCell : public KXBaseLineCell {
public:
    explicit KXMallProductUrlCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallProductUrlCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallProductUrlCell>(std::move(reuseIdentifier));
    }
    const std::optional<std::string>& urlString() const { return urlString_; }
    std::shared_ptr<ui::Button> titleBtn;  // the caption; it has no action
    std::shared_ptr<ui::Label> urlLab;
    // A new address is shown and the label sized to it; the same one again changes nothing.
    void setUrlString(const std::string& url);
    // The label's size for an address: the text within 300/320 of the screen's width, plus 2 and 4.
    static gfx::Size urlSize(const std::string& url);
    // The address's height in the label (the size's height).
    static double urlHeight(const std::string& url) { return urlSize(url).height; }
    // How many times the label was sized (tests).
    int sizings = 0;

private:
    std::optional<std::string> urlString_;
};
