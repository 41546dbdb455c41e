/*
 * Builds a new alert for each message and shows it at once.
 */
#include "account/membership/MemberAlert.h"

#include "platform/ui/AlertView.h"

void MemberAlert::show(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}
