/*
 * Fills a table row from an employee: setEmployee() keeps a copy and puts real_name in the text
 * label.
 */
#include "account/membership/KXEmployeeListTableViewCell.h"

#include "platform/ui/Label.h"

KXEmployeeListTableViewCell::KXEmployeeListTableViewCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void KXEmployeeListTableViewCell::setEmployee(const KXEmployee& e) {
    employee = e;
    textLabel()->setText(e.real_name);
}
