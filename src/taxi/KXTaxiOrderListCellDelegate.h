#pragma once

namespace ui {
class Button;
}

// Told when the pay button of a taxi order row was touched.
class KXTaxiOrderListCellDelegate {
public:
    virtual ~KXTaxiOrderListCellDelegate() = default;
    virtual void payTaxiMoneyWithBtn(ui::Button& button) = 0;
};
