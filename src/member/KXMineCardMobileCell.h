/*
 * Declares the phone row and the delegate it tells when the kind button is tapped. The row shares
 * its entry with whoever set it and holds its delegate weakly.
 */
#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "member/KXTelNumberInfo.h"

class KXTextField;
namespace ui {
class Button;
class TextFieldDelegate;
}  // namespace ui

class KXMineCardMobileCellDelegate {
public:
    virtual ~KXMineCardMobileCellDelegate() = default;
    virtual void didSelectSetTelNumberType(const std::shared_ptr<KXTelNumberInfo>& telNumber) = 0;
};

// A phone row of the business card: the kind button and the number field.
class KXMineCardMobileCell : public KXBaseLineCell {
public:
    explicit KXMineCardMobileCell(std::string reuseIdentifier = "moblieInputCellId");
    static std::shared_ptr<KXMineCardMobileCell> create(std::string reuseIdentifier = "moblieInputCellId") {
        // setUp runs after make_shared because it takes a weak pointer to the cell, which needs a
        // shared owner to exist already.
        auto c = std::make_shared<KXMineCardMobileCell>(std::move(reuseIdentifier));
        c->setUp();
        return c;
    }

    std::shared_ptr<ui::Button> setTypeBtn;
    std::shared_ptr<KXTextField> textField;
    std::shared_ptr<KXTelNumberInfo> telNumber;
    // Weak, so the row doesn't keep its listener alive; a tap after the listener has gone does
    // nothing.
    std::weak_ptr<KXMineCardMobileCellDelegate> delegate;

    void setTelNumber(const std::shared_ptr<KXTelNumberInfo>& entry);
    void setFieldDelegate(const std::weak_ptr<ui::TextFieldDelegate>& fieldDelegate);
    void setNumberType();

private:
    void setUp();
};
