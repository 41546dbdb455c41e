#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}  // namespace ui

// The footer of paged lists: "正在加载更多..." with a spinner while the next
// page loads, "加载完成" once it has arrived.
class KXTableViewFooterView : public ui::View {
    FND_CREATE(KXTableViewFooterView)
public:
    static constexpr const char* kLoadingText = "正在加载更多...";
    static constexpr const char* kFinishedText = "加载完成";

    explicit KXTableViewFooterView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::ActivityIndicatorView> loadView;
    std::shared_ptr<ui::Label> loadText;
    bool loadFinish = false;

    void startLoadMore();
    void stopLoadMore();
};
