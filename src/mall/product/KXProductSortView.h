#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class KXProductSortViewDelegate {
public:
    virtual ~KXProductSortViewDelegate() = default;
    // type 1 price, 2 sales, 3 listing time; ascend is the tapped button's new selected state.
    virtual void didSortWithType(int type, bool ascend) {}
};

// The sort bar of searched lists: "价格", "销量", "上架时间" (tags 10, 11, 12).
class KXProductSortView : public ui::View {
public:
    explicit KXProductSortView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXProductSortView> create(const gfx::Rect& frame) {
        auto v = std::make_shared<KXProductSortView>(frame);
        v->build();
        return v;
    }
    std::weak_ptr<KXProductSortViewDelegate> delegate;
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    void sortAction(ui::Button& button);
    void layoutSubviews() override;

private:
    void build();
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::shared_ptr<ui::View> line_;
};
