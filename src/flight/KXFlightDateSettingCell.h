#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

class KXFlightDateSettingCellDelegate {
public:
    virtual ~KXFlightDateSettingCellDelegate() = default;
    virtual void startDateSetting() {}
    virtual void backDateSetting() {}
};

// The date row: one half (one way) or a departure and a return half (round trip).
class KXFlightDateSettingCell : public KXBaseLineCell {
public:
    explicit KXFlightDateSettingCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightDateSettingCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXFlightDateSettingCell>(std::move(reuseIdentifier));
    }

    std::weak_ptr<KXFlightDateSettingCellDelegate> delegate;
    bool singleWay = false;
    std::shared_ptr<ui::Label> startDateLab, arrDateLab;

    // Rebuilds the layout when the mode changes.
    void setSingleWay(bool single);
    void setStartDate(const std::string& text);
    void setBackDate(const std::string& text);
    void startDateEvent();
    void backDateEvent();

private:
    void build();
    bool built_ = false;
};
