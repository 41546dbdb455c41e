#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "HttpKit/Product/KXProductSKU.h"
#include "mall/product/KXMallParamItemView.h"
#include "platform/ui/View.h"

class KXMallParamViewDelegate {
public:
    virtual ~KXMallParamViewDelegate() = default;
    // The SKU behind the chosen option, its position in the list and which attribute the grid shows.
    virtual void didSelectProductParam(const std::shared_ptr<KXProductSKU>& sku, int64_t index, bool isAttribute1) = 0;
};

// A wrapping grid of selectable attribute values, one option per SKU whose shown value is not
// empty. An option is numbered by its SKU's position in the list, so the position the grid
// reports is the one the record keeps.
class KXMallParamView : public ui::View {
    FND_CREATE(KXMallParamView)
public:
    explicit KXMallParamView(const gfx::Rect& frame = {});

    std::weak_ptr<KXMallParamViewDelegate> delegate;
    // Where a line of options ends; 0: where the product page's lines end.
    double rowLimit = 0;
    bool showAttribute1() const { return showAttribute1_; }
    void setShowAttribute1(bool on) { showAttribute1_ = on; }
    int64_t currSelectIndex() const { return currSelectIndex_; }
    // Unselects the option at the old position and selects the one at the new.
    void setCurrSelectIndex(int64_t index);
    const std::vector<std::shared_ptr<KXProductSKU>>& paramInfo() const { return paramInfo_; }
    // A different list lays the options out again.
    void setParamInfo(const std::vector<std::shared_ptr<KXProductSKU>>& skus);
    // The laid-out height: the last line's top + 26.
    double height() const { return height_; }
    std::vector<std::shared_ptr<KXMallParamItemView>> items() const;

    void didSelectItem(KXMallParamItemView& item);

private:
    void layoutItems();
    bool showAttribute1_ = true;
    int64_t currSelectIndex_ = 0;
    std::vector<std::shared_ptr<KXProductSKU>> paramInfo_;
    double height_ = 26;
};
