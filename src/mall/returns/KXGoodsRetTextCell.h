/*
 * Declares the description cell and the delegate through which it reports its text. The page
 * creates the cell with create, fills it with setDescTxt and receives the result in
 * descCellDidGetText.
 */
#pragma once
#include "mall/returns/KXGoodsRetGrayCell.h"
#include "platform/ui/TextView.h"

class KXGoodsRetTextCell;

class KXGoodsRetDescCellDelegate {
public:
    virtual ~KXGoodsRetDescCellDelegate() = default;
    // Has an empty body, so a delegate may leave it out.
    virtual void descCellDidGetText(KXGoodsRetTextCell& cell, const std::string& text) {}
};

// "问题描述" with a text box of at most 200 characters and its counter; hands the text over when
// editing ends.
class KXGoodsRetTextCell : public KXGoodsRetGrayCell, public ui::TextViewDelegate {
public:
    static constexpr int kMaxChars = 200;
    explicit KXGoodsRetTextCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetTextCell> create(std::string reuseIdentifier = "") {
        auto cell = std::make_shared<KXGoodsRetTextCell>(std::move(reuseIdentifier));
        // Needs a shared_ptr to the cell, which does not exist yet inside the constructor. A cell
        // made without create gets no text events, so neither the limit nor the counter would
        // follow typing.
        cell->commentView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(cell));
        return cell;
    }
    // Weak, so a cell kept by the table does not keep its page alive.
    std::weak_ptr<KXGoodsRetDescCellDelegate> delegate;
    std::string descTxt;
    std::shared_ptr<ui::TextView> commentView;
    std::shared_ptr<ui::Label> placeholderLab;
    std::shared_ptr<ui::Label> charNumLab;

    void setDescTxt(const std::string& text);

    void textViewDidChange(ui::TextView&) override;
    bool textViewShouldEndEditing(ui::TextView&) override;

private:
    void showCount();
};
