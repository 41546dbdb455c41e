#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Local/BusinessdetailInfo.h"
#include "local/common/BaseCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

class BusinessPhoneCellDelegate {
public:
    virtual ~BusinessPhoneCellDelegate() = default;
    virtual void ClickPhoneCallback() {}
    virtual void ClickPayMoneyCallback() {}
};

// The merchant page's icon rows: the name, the address with the phone button, and "商家详情" with
// the pay button. One reuse identifier serves all three, so each binding sets every element.
class ImageTextCell : public BaseCell {
public:
    static constexpr int kPhoneTag = 10;
    static constexpr int kPayTag = 11;

    explicit ImageTextCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           std::string reuseIdentifier = "");
    static std::shared_ptr<ImageTextCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                 std::string reuseIdentifier = "");

    std::shared_ptr<ui::ImageView> imageV;
    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::Button> phoneBtn;
    std::shared_ptr<ui::View> linview;  // the address row's separator, made at first use
    std::weak_ptr<BusinessPhoneCellDelegate> delegate;

    // Row 0: the name; row 1: the address with the phone button.
    void bindDataAndIndex(const std::shared_ptr<BusinessdetailInfo>& info, int64_t index);
    // Row 0 of the second section: "商家详情" with the pay button.
    void bindDataWithSectionTwoAndIndex(const std::shared_ptr<BusinessdetailInfo>& info, int64_t index);
    void buttonClick(ui::Button& button);
    void layoutSubviews() override;

private:
    enum class Row { None, Name, Address, Detail };
    Row row_ = Row::None;
};

// A titled text row: the opening hours and the two price policies.
class BusinessDetailCell : public BaseCell {
    FND_CREATE(BusinessDetailCell)
public:
    explicit BusinessDetailCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = "");

    std::shared_ptr<ui::Label> titleLabel, contentLabel;
    int64_t index = 0;
    std::string string;

    // The opening hours as shown: one to three ranges, two spaces apart; anything else is empty.
    static std::string openingHoursText(const BusinessdetailInfo& info);
    // The title's width of a row (1 to 3).
    static double titleWidth(int64_t row);
    void bindDataAndIndex(const std::shared_ptr<BusinessdetailInfo>& info, int64_t row);
    double cellHeight() const;
    void layoutSubviews() override;
};

// The introduction: "简介" over the text.
class TextCell : public BaseCell {
    FND_CREATE(TextCell)
public:
    explicit TextCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = "");

    std::shared_ptr<ui::Label> titleLabel, contentLabel;
    std::string tmpString;

    void bindata(const std::shared_ptr<BusinessdetailInfo>& info);
    double cellHeight() const;
    void layoutSubviews() override;
};
