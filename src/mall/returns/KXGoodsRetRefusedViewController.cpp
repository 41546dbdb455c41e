/*
 * Offers the hotline in an action sheet: connactMe shows it, and the chosen button comes back
 * through the completion, which opens the hotline URL.
 */
#include "mall/returns/KXGoodsRetRefusedViewController.h"

#include "kit/Strings.h"
#include "mall/aftersale/KXAfterSaleStatusView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"

void KXGoodsRetRefusedViewController::connactMe() {
    // The sheet's callback may run after the page has gone.
    auto weak = weakSelf<KXGoodsRetRefusedViewController>();
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, localizedString("cancel"),
                                             "拨打电话 " + KXAfterSaleStatusView::hotlineText());
    sheet->completion = [weak](ui::ActionSheet& s, int index) {
        if (auto self = weak.lock()) self->actionSheetClickedButtonAtIndex(s, index);
    };
    sheet->showInView(view());
}

void KXGoodsRetRefusedViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // Only the call entry is the destructive button, so cancelling ends here.
    if (index != sheet.destructiveButtonIndex) return;
    ui::Application::shared().openURL(KXAfterSaleStatusView::hotlineURL());
}
