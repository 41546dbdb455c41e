#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class TextField;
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
// The form's title by mode.
std::string titleFor(int32_t type);
// Rows shown: only the name for hotel guests; three for the resident ID card, six otherwise.
int rowCount(int32_t type, int code);

}  // namespace travellerform
