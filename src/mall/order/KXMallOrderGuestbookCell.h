#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TextField.h"

// The buyer's message row: one field "买家留言" with the Done key.
class KXMallOrderGuestbookCell : public KXBaseLineCell {
public:
    explicit KXMallOrderGuestbookCell(const std::string& reuseIdentifier);
    std::shared_ptr<ui::TextField> guestbookField;
    std::weak_ptr<ui::TextFieldDelegate> fieldDelegate;
    void setFieldDelegate(std::weak_ptr<ui::TextFieldDelegate> d);
    void layoutSubviews() override;
};
