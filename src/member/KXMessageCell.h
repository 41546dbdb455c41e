#pragma once
#include <memory>
#include <string>

#include "HttpKit/User/KXMessageInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Date.h"

namespace ui {
class Label;
}

// One official notice: its text, and its issue time under it.
class KXMessageCell : public KXBaseLineCell {
public:
    explicit KXMessageCell(std::string reuseIdentifier = "KXMessageCell");
    static std::shared_ptr<KXMessageCell> create(std::string reuseIdentifier = "KXMessageCell") {
        return std::make_shared<KXMessageCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Label> conLab, timeLab;

    // The height of a notice's text in the cell's width.
    static double textHeight(const KXMessageInfo& info);
    void setList(const KXMessageInfo& info);
    // "yyyy-MM-dd HH:mm:ss" in the device's zone, by a new formatter each time.
    std::string stringFromDate(fnd::Date date) const;
};
