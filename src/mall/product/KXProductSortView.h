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

// The sort bar of the product lists: "价格", "销量", "上架时间" (tags 10, 11, 12). Each button keeps
// its own direction (selected means ascending) and flips it when tapped; the tapped one turns red.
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
    void productSort(ui::Button& button);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    void build();
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
