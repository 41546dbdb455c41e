/*
 * Holds the row logic shared by forms built from server-defined inputs. The helpers keep no state:
 * the section stored in a sheet's tag by `openPicker` is what later leads `takeChoice` or
 * `takeDate` back to the row.
 */
#include "insurance/KXCIInputRows.h"

#include "core/DVDateFormatrer.h"
#include "insurance/KXCIFillCarInfoCell.h"

namespace ciinputs {

bool has(int index, const KXCIFillTypeList& rows) { return index >= 0 && index < static_cast<int>(rows.size()); }

bool openPicker(const KXCIFillTypeList& rows, int section, ui::View& form, KXPickerToolView& picker,
                KXDatePickerView& dates) {
    if (!has(section, rows)) return false;
    const auto& input = rows[static_cast<size_t>(section)];
    switch (input->kind()) {
        case 40:
            form.endEditing(true);
            dates.tag = section;
            dates.showWithAnimation(true);
            return true;
        case 21:
            form.endEditing(true);
            picker.tag = section;
            // An input without choices sets an empty list, which clears those left from the row
            // that used the sheet before.
            picker.setDataSouce(input->inputValueList().value_or(std::vector<std::string>{}));
            picker.showWithAnimation(true);
            return true;
        default:
            return false;
    }
}

void focusTextRowFrom(ui::TableView& table, const KXCIFillTypeList& rows, int index) {
    // With kinds 10, 20, 40, 10, Return in the first row starts at 1 and stops at 3. Past the last
    // row nothing happens.
    for (int i = index; has(i, rows); ++i) {
        if (rows[static_cast<size_t>(i)]->kind() != 10) continue;
        auto cell = std::dynamic_pointer_cast<KXCIFillCarInfoCell>(table.cellForRowAtIndexPath({i, 0}));
        // The table may have no cell for that row; the caret then stays, and no later row is
        // tried.
        if (cell) cell->inputTF()->becomeFirstResponder();
        return;
    }
}

void showSpecialCarDate(KXCIFillTypeList& rows, const KXCIFillTypeList& all, bool checked) {
    if (checked) {
        for (const auto& input : all)
            if (input->hasName("specialCarDate")) {
                // Emptied even if the row is already shown, so ticking always asks for a new date.
                input->value.reset();
                bool shown = false;
                for (const auto& s : rows) shown = shown || s == input;
                if (!shown) rows.push_back(input);
                return;
            }
        return;
    }
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if ((*it)->hasName("specialCarDate")) {
            (*it)->value.reset();
            // Erasing invalidates the iterator, hence the return straight after.
            rows.erase(it);
            return;
        }
}

bool takeChoice(KXCIFillTypeList& rows, const KXPickerToolView& sheet) {
    if (!has(sheet.tag, rows)) return false;
    int index = sheet.currentIndex;
    // Covers a sheet with no choices, where even index 0 is out of range.
    if (index < 0 || index >= static_cast<int>(sheet.dataSouce.size())) return false;
    rows[static_cast<size_t>(sheet.tag)]->value = sheet.dataSouce[static_cast<size_t>(index)];
    return true;
}

bool takeDate(KXCIFillTypeList& rows, int section, fnd::Date date) {
    if (!has(section, rows)) return false;
    rows[static_cast<size_t>(section)]->value = timeDescription(date);
    return true;
}

void takeCarBrand(const KXCIFillTypeList& inputs, const KXCICarBrandInfo& model) {
    for (const auto& input : inputs) {
        if (input->hasName("vehicleModelName")) input->value = model.typeDescription;
        if (input->hasName("vehicleId")) input->value = model.typeCode;
    }
}

}  // namespace ciinputs
