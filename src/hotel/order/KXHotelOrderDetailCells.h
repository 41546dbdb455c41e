#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "core/KXUserInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// What the action row of an order does: a closed order (failed, cancelled, done, paid) is deleted,
// an open one cancelled; a deleted order offers nothing.
enum class KXHotelOrderAction { None, Cancel, Delete };
KXHotelOrderAction hotelOrderAction(const KXHotelOrderBase& order);

// A section title of the order detail.
class KXHotelOrderDetailTitleCell : public KXBaseLineCell {
public:
    explicit KXHotelOrderDetailTitleCell(std::string reuseIdentifier);
    void layoutSubviews() override;
};

// A name and its value; the value can be highlighted.
class KXHotelOrderDetailInfoCell : public KXBaseLineCell {
public:
    explicit KXHotelOrderDetailInfoCell(std::string reuseIdentifier);
    void setInfoName(const std::string& text);
    void setInfoValue(const std::string& text);
    void setIsRed(bool red);
    void prepareForReuse() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> nameLabel, valueLabel;
};

// A row that opens something: an optional icon and a text.
class KXHotelOrderDetailAccessoryCell : public KXBaseLineCell {
public:
    explicit KXHotelOrderDetailAccessoryCell(std::string reuseIdentifier);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> infoLabl;
};

// The action row: one button that cancels or deletes the order, titled by what it does.
class KXHotelOrderDetailHandleCell : public KXBaseLineCell {
public:
    explicit KXHotelOrderDetailHandleCell(std::string reuseIdentifier);
    void setOrderDetail(const std::shared_ptr<KXHotelOrderDetail>& order);
    void layoutSubviews() override;

    std::shared_ptr<KXHotelOrderDetail> orderDetail;
    std::shared_ptr<KXUserInfo> userInfo;
    std::shared_ptr<ui::Button> handelBtn;
};
