/*
 * Declares a two-tile row whose owner fills the tiles directly and receives taps through a weak
 * delegate.
 */
#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/channel/KXChannelMoreProductView.h"
#include "mall/home/KXMallProductListCellDelegate.h"

namespace ui {
class Control;
}

// A row of two goods tiles, the left and the right half.
class KXChannelMoreCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXChannelMoreCell> create(const std::string& reuseIdentifier = "moreCell");
    explicit KXChannelMoreCell(const std::string& reuseIdentifier);

    // Null until create has run; the owner calls setItem on each, with null for a half that stays
    // empty.
    std::shared_ptr<KXChannelMoreProductView> leftView, rightView;
    std::weak_ptr<KXMallProductListCellDelegate> delegate;

    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }
    void checkDetail(ui::Control& sender);
    void layoutSubviews() override;
};
