#pragma once
#include <functional>
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ScrollView;
}

// A horizontal strip of order kinds; the car-insurance kind shows only where the club sells it.
class KXMineInfoOrderCell : public KXBaseLineCell {
public:
    explicit KXMineInfoOrderCell(std::string reuseIdentifier = "")
        : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    static std::shared_ptr<KXMineInfoOrderCell> create(std::string reuseIdentifier = "") {
        auto c = std::make_shared<KXMineInfoOrderCell>(std::move(reuseIdentifier));
        c->setUp();
        return c;
    }

    // Called with the tapped kind's index (0 商城, 1 酒店, 2 机票, 3 鲜花, 4 团购, 5 车险).
    std::function<void(int64_t)> orderCellCallback;
    std::shared_ptr<ui::ScrollView> scrollView;

    void btnAction(int tag);

private:
    void setUp();
};
