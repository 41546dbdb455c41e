/*
 * Declares a table row that exposes its text field, so the screen using it supplies text, tag and
 * delegate itself.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class UITextFieldEx;

// The bordered text row of the sign-in forms.
class KXLoginV2TextCell : public ui::TableViewCell {
public:
    KXLoginV2TextCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXLoginV2TextCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXLoginV2TextCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    // Created in the constructor, so it can be configured straight after create.
    std::shared_ptr<UITextFieldEx> textField;

    void layoutSubviews() override;
};
