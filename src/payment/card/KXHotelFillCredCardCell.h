#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}

// A card-form row: a title, a text field and an info button (hidden until a form shows it).
// Until a form takes over the field's delegate, the cell only ends editing on the return key.
class KXHotelFillCredCardCell : public KXBaseLineCell, public ui::TextFieldDelegate {
public:
    explicit KXHotelFillCredCardCell(std::string reuseIdentifier);
    static std::shared_ptr<KXHotelFillCredCardCell> create(std::string reuseIdentifier);

    std::shared_ptr<KXTextField> textField;
    const std::shared_ptr<ui::Button>& infoBtn() const { return infoBtn_; }

    bool textFieldShouldBeginEditing(ui::TextField&) override { return true; }
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void build();
    std::shared_ptr<ui::Button> infoBtn_;
};
