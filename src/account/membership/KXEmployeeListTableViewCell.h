#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXEmployee.h"
#include "kit/loading/KXBaseLineCell.h"

// One employee of the enterprise list: the name in the text label.
class KXEmployeeListTableViewCell : public KXBaseLineCell {
public:
    explicit KXEmployeeListTableViewCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXEmployeeListTableViewCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXEmployeeListTableViewCell>(std::move(reuseIdentifier));
    }
    std::optional<KXEmployee> employee;
    void setEmployee(const KXEmployee& e);
};
