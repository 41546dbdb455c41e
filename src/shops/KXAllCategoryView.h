#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class TableView;
}

// A drop-down under the shop list's filter bar, shown over the whole window between two dimming
// views that close it when tapped. One panel lends the list its two category tables, another its
// sort table; each table is made on first use.
class KXAllCategoryView : public ui::View {
    FND_CREATE(KXAllCategoryView)
public:
    KXAllCategoryView();

    const std::shared_ptr<ui::TableView>& allCategorySelectTableView();
    const std::shared_ptr<ui::TableView>& allCategoryTableView();
    const std::shared_ptr<ui::TableView>& smartSortTableView();

    // filterFrame: the filter bar's frame in the list view.
    void showWithAnimation(bool animated, const gfx::Rect& filterFrame);
    void dismissWithAnimation(bool animated);
    void bgTap();
    bool isShown() const { return window() != nullptr; }

    const std::shared_ptr<ui::View>& topDimView() const { return topBg_; }
    const std::shared_ptr<ui::View>& lowerDimView() const { return lowerBg_; }

private:
    std::shared_ptr<ui::TableView> first_, second_, sort_;
    std::shared_ptr<ui::View> topBg_, lowerBg_;
    int generation_ = 0;
};
