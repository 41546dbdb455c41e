/*
 * Shows a message in an alert titled "提示" with a "确定" button.
 */
#include "account/membership/KXMemberAlert.h"

#include "platform/ui/AlertView.h"

void KXMemberAlert::show(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}
