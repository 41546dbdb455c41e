/*
 * Declares a table cell with two service buttons and the delegate that receives their taps.
 */
#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

class KXImageButton;

class KXMineINfoServiceCellDelegate {
public:
    virtual ~KXMineINfoServiceCellDelegate() = default;
    virtual void didClickPhone() = 0;
    virtual void didClickQQ() = 0;
};

// The customer-service row: the hotline and, while the QQ app is installed, the QQ chat.
class KXMineInfoServiceCell : public ui::TableViewCell {
public:
    static constexpr int kPhoneTag = 102, kQQTag = 103;
    explicit KXMineInfoServiceCell(std::string reuseIdentifier = "service");
    // Use this rather than the constructor: setUp needs a shared owner for its weak reference, and
    // until it has run both buttons are null, though layoutSubviews dereferences them.
    static std::shared_ptr<KXMineInfoServiceCell> create(std::string reuseIdentifier = "service") {
        auto c = std::make_shared<KXMineInfoServiceCell>(std::move(reuseIdentifier));
        c->setUp();
        return c;
    }
    std::weak_ptr<KXMineINfoServiceCellDelegate> delegate;
    std::shared_ptr<KXImageButton> phoneBtn, qqBtn;

    void layoutSubviews() override;
    void phoneBtnAction();
    void qqBtnAction();

private:
    void setUp();
};
