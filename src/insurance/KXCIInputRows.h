#pragma once
#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "insurance/KXCICarBrandListViewController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"

// What the vehicle form and the addition form do alike with their rows of inputs, one input a section.
namespace ciinputs {

bool has(int index, const KXCIFillTypeList& rows);

// Ends the editing in `form` and opens the picker a choice row (kind 21) or a date row (kind 40) asks
// for; false for other kinds.
bool openPicker(const KXCIFillTypeList& rows, int section, ui::View& form, KXPickerToolView& picker,
                KXDatePickerView& dates);

// Moves the caret to the first text row (kind 10) from `index` on.
void focusTextRowFrom(ui::TableView& table, const KXCIFillTypeList& rows, int index);

// Shows the special-car date row (taken from `all`, emptied) when checked, hides it otherwise.
void showSpecialCarDate(KXCIFillTypeList& rows, const KXCIFillTypeList& all, bool checked);

// The picker's choice, or the date, into the row it was opened for; false when that row is gone.
bool takeChoice(KXCIFillTypeList& rows, const KXPickerToolView& sheet);
bool takeDate(KXCIFillTypeList& rows, int section, fnd::Date date);

// The chosen model into the model name and id inputs among `inputs`.
void takeCarBrand(const KXCIFillTypeList& inputs, const KXCICarBrandInfo& model);

}  // namespace ciinputs
