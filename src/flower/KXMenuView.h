#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Flower/KXFlowerTypeListRequest.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXMenuViewDelegate {
public:
    virtual ~KXMenuViewDelegate() = default;
    virtual void didSelectedMenuItem(const std::shared_ptr<KXFlowerTypeInfo>& item) {}
};

// The drop-down list of flower types under the bar's menu button, over the whole window.
class KXMenuView : public ui::Control, public ui::TableViewDataSource, public ui::TableViewDelegate {
    FND_CREATE(KXMenuView)
public:
    explicit KXMenuView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXMenuView> createWithFrame(const gfx::Rect& frame);

    const std::vector<std::shared_ptr<KXFlowerTypeInfo>>& dataSource() const { return dataSource_; }
    void setDataSource(const std::vector<std::shared_ptr<KXFlowerTypeInfo>>& list);
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    bool isShown() const { return shown_; }
    void setMenuViewShow(bool show, bool animation);
    std::weak_ptr<KXMenuViewDelegate> delegate;
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataSource_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 40; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

private:
    void build();
    std::vector<std::shared_ptr<KXFlowerTypeInfo>> dataSource_;
    int currentIndex_ = 0;
    bool shown_ = false;
    std::shared_ptr<ui::TableView> tableView_;
};
