#pragma once
#include "mall/returns/KXGoodsRetGrayCell.h"

// A key with a long grey text below it; the row grows with the text.
class KXGoodsRetDetailCell : public KXGoodsRetGrayCell {
public:
    explicit KXGoodsRetDetailCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetDetailCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetDetailCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> detailLab;
    std::string detailContent;

    // Only a different text lays the row out again: its height becomes the text's bottom plus 5.
    void setDetailContent(const std::string& text);
    // The height a text needs: measured at 14 pt within 290 × 50, plus 32; 42 when it measures 0.
    static double heightForDetailContent(const std::string& text);

private:
    bool laidOut_ = false;
};
