#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

class KXNullView;
class KXTableViewFooterView;
namespace ui {
class TableView;
}

// The shop list's view: the grouped list with its paging footer, and the empty state in its place.
class KXAroundMallListView : public ui::View {
    FND_CREATE(KXAroundMallListView)
public:
    explicit KXAroundMallListView(const gfx::Rect& frame);

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;

    // Lays the list out below the filter bar.
    void setListTop(double top);
    void showTable();
    void showNullViewWithInfo(const std::string& info, bool needTouch);
    void setLoadMore(bool loading);
    void reloadTableView();
};
