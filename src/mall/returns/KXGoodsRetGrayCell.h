#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The base row of the older return screens: a key and a value on a rounded panel (grey or clear),
// with a required mark before the key and a downward arrow at the panel's right end.
class KXGoodsRetGrayCell : public ui::TableViewCell {
public:
    explicit KXGoodsRetGrayCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetGrayCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetGrayCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::View> grayView;
    std::shared_ptr<ui::ImageView> nessaryImage;
    std::shared_ptr<ui::Label> keyLab;
    std::shared_ptr<ui::Label> valueLab;
    std::shared_ptr<ui::ImageView> indicator;

    bool nessary() const { return nessary_; }
    bool isGray() const { return isGray_; }
    bool selectable() const { return selectable_; }
    // Each acts only on a change.
    void setNessary(bool on);
    void setIsGray(bool on);
    void setSelectable(bool on);

    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;

    static gfx::Color grayColor();

protected:
    // The row's width, the screen's.
    double rowWidth() const { return rowWidth_; }
    // Where the value label may end: at the arrow when selectable, else at the panel's end.
    void placeValue();

private:
    void shade(bool dark, bool animated);
    double rowWidth_ = 0;
    bool nessary_ = true;
    bool isGray_ = true;
    bool selectable_ = true;
};
