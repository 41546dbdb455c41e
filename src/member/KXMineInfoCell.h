#pragma once
#include <cstdint>
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The plain row of the mine tab (and of account and security): title, picture, detail, a chevron
// that can turn a quarter, a red dot, a count badge and an indented look.
class KXMineInfoCell : public KXBaseLineCell {
public:
    explicit KXMineInfoCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Value1,
                            std::string reuseIdentifier = "");
    static std::shared_ptr<KXMineInfoCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Value1,
                                                  std::string reuseIdentifier = "") {
        auto c = std::make_shared<KXMineInfoCell>(style, std::move(reuseIdentifier));
        c->setUp();
        return c;
    }

    bool hasNew() const { return hasNew_; }
    void setHasNew(bool hasNew);
    bool intent = false;
    void setIntent(bool v) {
        intent = v;
        setNeedsLayout();
    }
    bool expand() const { return expand_; }
    void setExpand(bool expand);
    int64_t redCount() const { return redCount_; }
    void setRedCount(int64_t count);

    std::shared_ptr<ui::ImageView> redPointView, indicator;
    std::shared_ptr<ui::Label> redCountLab;  // made on first need

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void setUp();
    void placeIndicator();
    void placeBadge();
    bool hasNew_ = false, expand_ = false;
    int64_t redCount_ = 0;
};
