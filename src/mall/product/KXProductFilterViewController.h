/*
 * Declares the filter panel and the interface through which it reports. The panel is its own table
 * data source, table delegate, text field delegate, header delegate and keyboard delegate, so
 * taps, typing and keyboard moves all arrive at one object. That object edits the shared filter
 * state and passes it on through a weak delegate.
 */
#pragma once
#include <memory>
#include <vector>

#include "kit/widgets/KXKeyboardHandler.h"
#include "kit/widgets/SidebarViewController.h"
#include "mall/order/KXMallFullOrderSectionDelegate.h"
#include "mall/product/KXProductFilterDataManeger.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

// Receives the panel's reports. Each method has an empty body, so an implementer overrides just
// those it needs. The data argument is the panel's live state and is null when none was set.
class KXProductFilterViewControllerDelegate {
public:
    virtual ~KXProductFilterViewControllerDelegate() = default;
    virtual void didFilterSettingFinished(const std::shared_ptr<KXProductFilterDataManeger>& data) {}
    virtual void didUpdateFilterCondition(const std::shared_ptr<KXProductFilterDataManeger>& data) {}
    virtual void sideDidShow() {}
    virtual void sideDidHide() {}
};

// The side filter panel over a list's filter state: brand, category and price sections with
// foldable headers, "重置" and "确定". A choice inside is reported at once (the list reloads while
// the panel stays out); "确定" ends filtering. The state is edited in place.
class KXProductFilterViewController : public SidebarViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public KXMallFullOrderSectionDelegate,
                                      public ui::TextFieldDelegate,
                                      public KXKeyboardHandlerDelegate {
    FND_CREATE(KXProductFilterViewController)
public:
    // Stops the keyboard handler if one was made.
    ~KXProductFilterViewController() override;

    // Assign through setFilterData: writing the field directly skips loading the view, setting
    // width and font, and reloading the table.
    std::shared_ptr<KXProductFilterDataManeger> filterData;
    // Weak, so the panel does not keep its owner alive; reports are dropped once the owner is
    // gone.
    std::weak_ptr<KXProductFilterViewControllerDelegate> delegate;
    std::shared_ptr<ui::TableView> menuTableView;
    // Null until loadView has run.
    std::shared_ptr<KXKeyboardHandler> keyboardHandler;
    std::weak_ptr<ui::TextField> textField;  // the lower bound of the last price row shown
    std::shared_ptr<ui::Button> resetButton, doneButton;

    void setDelegate(const std::weak_ptr<KXProductFilterViewControllerDelegate>& d) { delegate = d; }
    void setFilterData(const std::shared_ptr<KXProductFilterDataManeger>& data);
    void resetEvent();
    void doneEvent();
    // Reports the state as it stands; called after an option is chosen.
    void didUpdateCondition();

    void loadView() override;
    void sidebarDidShown() override;
    void didHide() override;
    void didExpandCellWithSection(int section) override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    // A section is a single row holding all its options, so folding changes the row's height and
    // not the row count.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void inputViewWillCoveredWithOffset(ui::View& inputView, double offset) override;

private:
    // The kind of the section at a table position: 0 brand, 1 category, 2 price.
    int kindOf(int section) const;
};
