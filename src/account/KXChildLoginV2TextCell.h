#pragma once
#include <memory>
#include <string>

#include "account/KXLoginV2SelectCell.h"

// The lighter choice row of the renewal page: clear, title in grey 16, moved 6 right.
class KXChildLoginV2TextCell : public KXLoginV2SelectCell {
public:
    KXChildLoginV2TextCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXChildLoginV2TextCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXChildLoginV2TextCell>(ui::TableViewCellStyle::Value1, reuseIdentifier);
    }
    void layoutSubviews() override;
};
