#pragma once
#include <memory>
#include <vector>

#include "mall/product/KXProductFilterDataManeger.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class KXProductFilterViewControllerDelegate {
public:
    virtual ~KXProductFilterViewControllerDelegate() = default;
    virtual void didFilterSettingFinished(const std::shared_ptr<KXProductFilterDataManeger>& data) {}
    virtual void didUpdateFilterCondition(const std::shared_ptr<KXProductFilterDataManeger>& data) {}
    virtual void sideDidShow() {}
    virtual void sideDidHide() {}
};

// The side filter panel over a list's filter state: brand, category and price sections, "重置" and
// "确定". Its view covers the screen it is added to; the panel covers the list.
class KXProductFilterViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate {
    FND_CREATE(KXProductFilterViewController)
public:
    // As wide as the screen: a list half covered beside it would show texts cut in two.
    double panelWidth() const;

    std::weak_ptr<KXProductFilterViewControllerDelegate> delegate;
    std::shared_ptr<KXProductFilterDataManeger> filterData;
    std::shared_ptr<ui::TableView> menuTableView;
    bool isShow = false;

    void setBgColor(const gfx::Color& c);
    void setDelegate(const std::weak_ptr<KXProductFilterViewControllerDelegate>& d) { delegate = d; }
    void setFilterData(const std::shared_ptr<KXProductFilterDataManeger>& data);
    void showHideSidebar();

    void loadView() override;
    void resetAction(ui::Button&);
    void doneAction(ui::Button&);
    void backgroundTapped(ui::Button&);
    void headerTapped(ui::Button& header);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    int kindOf(int section) const;
    void layoutPanel();
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Button> dim_;
};
