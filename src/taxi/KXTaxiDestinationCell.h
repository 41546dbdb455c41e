/*
 * Declares a table row that exposes its one text field as a public member and lays itself out in
 * layoutSubviews; create() returns it already under shared ownership.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
// A shared_ptr member needs no complete type here, so this declaration is enough.
class TextField;
}

// A row holding one address field; the hailing screen sets it up per row.
class KXTaxiDestinationCell : public KXBaseLineCell {
public:
    explicit KXTaxiDestinationCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = "");
    static std::shared_ptr<KXTaxiDestinationCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                         std::string reuseIdentifier = "") {
        return std::make_shared<KXTaxiDestinationCell>(style, std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::TextField> inputTextField;
    void layoutSubviews() override;
};
