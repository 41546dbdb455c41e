#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Traveller/KXPassengers.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KXHotelFillUserInfoCell;

// What the contact and guest rows of a booking form tell their form; every call is optional.
class KXHotelFillUserInfoCellDelegate {
public:
    virtual ~KXHotelFillUserInfoCellDelegate() = default;
    virtual void displayAllContacts() {}
    virtual void cellBecomeFirstResponder(ui::TableViewCell&) {}
    virtual void didSelectHotelPassenger() {}
    virtual void didNameInputComplete(ui::TableViewCell&) {}
};

// The hotel and the stay, with the nights counted.
class KXHotelFillOrderSummaryCell : public KXBaseLineCell {
public:
    KXHotelFillOrderSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXHotelFillOrderSummaryCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXHotelFillOrderSummaryCell>(ui::TableViewCellStyle::Default,
                                                             std::move(reuseIdentifier));
    }
    std::string hotelName, checkInDate, checkOutDate;
    std::shared_ptr<ui::Label> hotelNameLabel, checkInLabel, checkOutLabel, daysLabel;

    void setHotelName(const std::string& name);
    void setCheckInDate(const std::string& date);
    void setCheckOutDate(const std::string& date);
    void layoutSubviews() override;
};

// A setting row: a name on the left, its value in blue on the right and an arrow.
class KXHotelOrderSettingCell : public KXBaseLineCell {
public:
    KXHotelOrderSettingCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXHotelOrderSettingCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXHotelOrderSettingCell>(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::ImageView> arrowView;
    void layoutSubviews() override;
    // The row's height for its name and value in a row this wide: 44, or more for a value of lines.
    static double heightFor(const std::string& name, const std::string& detail, double rowWidth);
};

// One guest line per room; a touch on a line opens the traveller list, never the keyboard.
class KXHotelFillOrderCell : public KXBaseLineCell, public ui::TextFieldDelegate {
public:
    KXHotelFillOrderCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXHotelFillOrderCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXHotelFillOrderCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }
    std::vector<std::shared_ptr<KXPassengers>> guests;
    int64_t roomCount = 0;
    std::weak_ptr<KXHotelFillUserInfoCellDelegate> delegate;
    std::shared_ptr<ui::TextField> tempFeild;

    void setRoomCount(int64_t count);
    void setGuests(const std::vector<std::shared_ptr<KXPassengers>>& list);
    // The fields' texts joined by "|"; nothing while any field is empty.
    std::optional<std::string> fillInfo() const;
    void fieldResignFirstResponder();
    std::vector<std::shared_ptr<ui::TextField>> fields() const;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void addField(int64_t index);
    void fillField(ui::TextField& field, size_t index);
};

// The contact's name and mobile number, with a button to the phone's address book.
class KXHotelFillUserInfoCell : public KXBaseLineCell, public ui::TextFieldDelegate {
public:
    KXHotelFillUserInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXHotelFillUserInfoCell> create(std::string reuseIdentifier) {
        auto cell =
            std::make_shared<KXHotelFillUserInfoCell>(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier));
        cell->configFields();
        return cell;
    }
    std::weak_ptr<KXHotelFillUserInfoCellDelegate> delegate;
    std::shared_ptr<ui::TextField> nameField, phoneField;
    std::shared_ptr<ui::Button> addressBookButton;
    std::shared_ptr<ui::ImageView> separatorLine;

    // Tags the fields 10, 11, ... in subview order, so Next moves down.
    void configFields();
    void done();
    void fieldResignFirstResponder();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void layoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ui::TextField>> orderedFields() const;
};

// The contact row with an e-mail field under the phone.
class KXHotelFillUserEmailInfoCell : public KXHotelFillUserInfoCell {
public:
    KXHotelFillUserEmailInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXHotelFillUserEmailInfoCell> create(std::string reuseIdentifier) {
        auto cell =
            std::make_shared<KXHotelFillUserEmailInfoCell>(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier));
        cell->configFields();
        return cell;
    }
    std::shared_ptr<ui::TextField> emailField;
    std::shared_ptr<ui::Label> emailLabel;
    std::shared_ptr<ui::ImageView> secondLine;
};

// The guarantee note under the form: a white rounded panel around the text.
class KXHotelFillOrderFooterView : public ui::View {
    FND_CREATE(KXHotelFillOrderFooterView)
public:
    explicit KXHotelFillOrderFooterView(const gfx::Rect& frame);
    std::shared_ptr<ui::View> panel;
    std::shared_ptr<ui::Label> descLab;
    // The text's height within the screen width less 30 and at most 120.
    double textHeight() const;
    void layoutSubviews() override;
};

// The bottom bar: the total, the cash coupons given and the action button.
class KXHotelPaymentFootView : public ui::View {
    FND_CREATE(KXHotelPaymentFootView)
public:
    explicit KXHotelPaymentFootView(const gfx::Rect& frame);
    std::string price, points;
    std::shared_ptr<ui::Label> totalLab, priceLab, pointsLab;
    std::shared_ptr<ui::Button> orderBtn;

    // The total after the yuan sign: a whole amount in yuan alone ("￥1542"), one with cents with
    // both decimals ("￥1541.50"); a text that is no amount shows "--".
    void setPrice(const std::string& text);
    void setPoints(const std::string& text);
    void layoutSubviews() override;

private:
    void layoutBar();
};
