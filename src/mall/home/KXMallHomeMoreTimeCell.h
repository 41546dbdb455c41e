#pragma once
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Label;
}

// The update time of the recommended goods: time on the left, date and weekday on the right.
class KXMallHomeMoreTimeCell : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeMoreTimeCell)
public:
    KXMallHomeMoreTimeCell();
    std::shared_ptr<ui::Label> timeLab, dateLab;
    void setTime(const std::string& text);
    void setDate(const std::string& text);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> line_;
};
