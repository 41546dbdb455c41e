#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// The hot keywords after a "热搜" title, one button each, wrapping into rows; the cell sets its own
// height to fit them (0 without keywords).
class KXSearchHotCell : public ui::TableViewCell {
public:
    explicit KXSearchHotCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = "hot");
    std::vector<std::string> hotItems;
    std::function<void(const std::string&)> hotCellCallback;
    std::shared_ptr<ui::Label> titleLabel;

    void setHotItems(const std::vector<std::string>& items);
    void setHotCellCallback(std::function<void(const std::string&)> cb) { hotCellCallback = std::move(cb); }
    void btnAction(ui::Button& button);
    double cellHeight() const { return height_; }

private:
    void layoutButtons();
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    double height_ = 0;
    bool laidOut_ = false;
};
