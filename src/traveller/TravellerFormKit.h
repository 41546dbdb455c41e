#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class TableView;
class TextField;
class TextFieldDelegate;
class View;
class ViewController;
}  // namespace ui
class KXCustomNavItemViewController;

// The pieces both traveller forms draw alike.
namespace travellerform {

// The 48 by 30 bar button titled "done" in the bar's title colour.
std::shared_ptr<ui::Button> doneButton(KXCustomNavItemViewController& screen, const std::string& testId,
                                       std::function<void()> action);
// A 44-point row: the label at the left and, when given, the text field 100 points in.
std::shared_ptr<KXBaseLineCell> fieldRow(const std::string& label, const std::shared_ptr<ui::TextField>& field);
// A 44-point row: the label at the left, the value in blue at the right and the disclosure arrow.
std::shared_ptr<KXBaseLineCell> valueRow(const std::string& label, const std::string& value, const std::string& testId);
// A text field of the forms: 16 points, clear button while editing, 200 points wide scaled.
std::shared_ptr<ui::TextField> textField(const std::string& testId);
// The form's page below the bar and its table (no separators, a hairline on top), added to it;
// the screen sets itself as the table's source and delegate.
std::shared_ptr<ui::TableView> formPage(std::shared_ptr<ui::View>& page);
// The name and certificate number fields, `next` and `done` on their return keys.
void nameAndNumberFields(std::shared_ptr<ui::TextField>& name, std::shared_ptr<ui::TextField>& number,
                         const std::weak_ptr<ui::TextFieldDelegate>& delegate);
// The form's title by mode.
std::string titleFor(int32_t type);
// Rows shown: only the name for hotel guests; three for the resident ID card, six otherwise.
int rowCount(int32_t type, int code);

}  // namespace travellerform
