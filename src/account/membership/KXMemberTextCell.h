#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "shell/widgets/UITextFieldEx.h"

// The bordered text row of the membership forms (the sign-in family's text
// row): a padded field inset 24 points on both sides.
class KXMemberTextCell : public ui::TableViewCell {
public:
    explicit KXMemberTextCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMemberTextCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMemberTextCell>(std::move(reuseIdentifier));
    }

    const std::shared_ptr<UITextFieldEx>& textField() const { return textField_; }
    void layoutSubviews() override;

protected:
    // Width the field leaves on its right (the code row's button).
    virtual double trailingRoom() const { return 0; }

private:
    std::shared_ptr<UITextFieldEx> textField_;
};
