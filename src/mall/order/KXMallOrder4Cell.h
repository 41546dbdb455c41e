#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Value.h"

namespace ui {
class Label;
}

// A row of what an order took: "消耗金钱:" and "消耗现金券:" with their amounts on the right.
class KXMallOrder4Cell : public KXBaseLineCell {
public:
    explicit KXMallOrder4Cell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrder4Cell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallOrder4Cell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> moneyLab, pointLab;
    // "money" shown as "¥…", "point" as it is.
    void setList(const fnd::Value& list);
};
