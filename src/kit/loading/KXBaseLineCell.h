#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
}

// The base list cell that draws its own one-point separator at its bottom,
// from the left inset to the right edge.
class KXBaseLineCell : public ui::TableViewCell {
public:
    explicit KXBaseLineCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                            std::string reuseIdentifier = "");
    static std::shared_ptr<KXBaseLineCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                  std::string reuseIdentifier = "") {
        return std::make_shared<KXBaseLineCell>(style, std::move(reuseIdentifier));
    }

    double separatorLeftInset() const { return separatorLeftInset_; }
    void setSeparatorLeftInset(double inset);
    bool hiddenLine() const { return hiddenLine_; }
    void setHiddenLine(bool hidden);
    // Made on first use.
    const std::shared_ptr<ui::ImageView>& lineView();
    bool hasLineView() const { return lineView_ != nullptr; }

    void awakeFromNib();
    void layoutSubviews() override;

private:
    double separatorLeftInset_ = 16;
    bool hiddenLine_ = false;
    std::shared_ptr<ui::ImageView> lineView_;
};

// A section header with the same bottom line; made in code its line starts
// at x 0, as a designed view (awakeFromNib) at 16.
class KXBaseLineHeadView : public ui::View {
    FND_CREATE(KXBaseLineHeadView)
public:
    explicit KXBaseLineHeadView(const gfx::Rect& frame = {});

    double separatorLeftInset() const { return separatorLeftInset_; }
    void setSeparatorLeftInset(double inset);
    bool hiddenLine() const { return hiddenLine_; }
    void setHiddenLine(bool hidden);
    const std::shared_ptr<ui::ImageView>& lineView() const { return lineView_; }

    void awakeFromNib();
    void createLine();
    void layoutSubviews() override;

private:
    double separatorLeftInset_ = 0;
    bool hiddenLine_ = false;
    std::shared_ptr<ui::ImageView> lineView_;
};

// The stretchable separator picture of both line classes.
gfx::Image baseLineSeparatorImage();
