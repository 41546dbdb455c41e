/*
 * Adds a refusal notice, a reason row and a footer button to the status page; the button leads
 * through footerAction to the call sheet.
 */
#pragma once
#include "mall/returns/KXGoodsRetStatViewController.h"

namespace ui {
class ActionSheet;
}

// Refused by the seller: the reason, and a way to call customer service.
class KXGoodsRetRefusedViewController : public KXGoodsRetStatViewController {
    FND_CREATE(KXGoodsRetRefusedViewController)
public:
    std::string warning() const override { return "温馨提示: 您提交的退货申请卖家未同意退货, 建议您进行平台维权。"; }
    void connactMe();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index);

    // Having a title is what makes the base loadView shorten the table and add the footer bar.
    std::optional<std::string> footerTitle() const override { return "我要维权"; }
    void footerAction() override { connactMe(); }

protected:
    std::vector<Row> rows() const override {
        return {Row::Progress, Row::Status,      Row::RefuseReason, Row::ServiceType,
                Row::Quantity, Row::Description, Row::Photos,       Row::Warning};
    }
};
