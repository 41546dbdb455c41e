#pragma once
#include <memory>
#include <string>

#include "account/KXLoginV2RadioCell.h"

// The lighter radio row of the renewal page: clear, title in grey 16, moved 13 right.
class KXChindLoginV2RadioCell : public KXLoginV2RadioCell {
public:
    KXChindLoginV2RadioCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXChindLoginV2RadioCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXChindLoginV2RadioCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }
    void layoutSubviews() override;
};
