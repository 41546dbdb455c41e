#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/User/KXPointLogInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Date.h"

namespace ui {
class Label;
}

// One movement of the points log: time, points and the description under them.
class KXPointLogCell : public KXBaseLineCell {
public:
    explicit KXPointLogCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXPointLogCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXPointLogCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Label> TimeLab, NameLab, VauleLab;

    // type 1 shows "+points", type 2 the points as they are; another type leaves them.
    void setList(const KXPointLogInfo& info, int64_t type);
    // "yyyy-MM-dd HH:mm:ss" in the device's zone.
    std::string stringFromDate(fnd::Date date) const;
};
