#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Product/KXCommentAddOneStepModel.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KXCommentAddOneStepCellDelegate {
public:
    virtual ~KXCommentAddOneStepCellDelegate() = default;
    virtual void didSendCommentWithModel(const std::shared_ptr<KXCommentAddOneStepModel>& model) {}
};

// A product of an order in the comment list: picture, name, option, price, quantity,
// subtotal and the button that tells its comment state.
class KXCommentAddOneStepCell : public KXBaseLineCell {
public:
    explicit KXCommentAddOneStepCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXCommentAddOneStepCell> create(std::string reuseIdentifier = "");
    std::weak_ptr<KXCommentAddOneStepCellDelegate> delegate;
    std::shared_ptr<KXCommentAddOneStepModel> model;
    std::shared_ptr<ui::ImageView> goodsImage;
    std::shared_ptr<ui::Label> nameLab, specLab, priceLab, quantityLab, subtotalLab;
    std::shared_ptr<ui::Button> commentBtn;

    void setGoodsInfo(const std::shared_ptr<KXCommentAddOneStepModel>& info);
    // 0 "不可评价" and 3 "已评论" grey and disabled; 1 "发表评价" and 2 "追加评价" black; any other
    // value leaves the button as it is.
    void setCommentBtnStates(int64_t state);
    void commentAction(ui::Button& sender);
};
