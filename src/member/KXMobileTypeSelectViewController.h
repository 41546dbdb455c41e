/*
 * Declares the list page for a phone number's kind and the callback that reports a choice; the
 * number to change and the listener are set from outside through public fields.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "member/KXTelNumberInfo.h"
#include "platform/ui/TableView.h"

class KXMobileTypeSelectViewControllerDelegate {
public:
    virtual ~KXMobileTypeSelectViewControllerDelegate() = default;
    // Carries no value: the new type is already in telNumber when this is called.
    virtual void didSelectMobileType() {}
};

// "标签": picks the kind of one phone number of the business card.
class KXMobileTypeSelectViewController : public KXMallViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    FND_CREATE(KXMobileTypeSelectViewController)
public:
    // Weak, so the page does not keep its listener alive; a choice is stored only while the
    // listener exists.
    std::weak_ptr<KXMobileTypeSelectViewControllerDelegate> delegate;
    // May be null: then no row is ticked and a tap stores nothing.
    std::shared_ptr<KXTelNumberInfo> telNumber;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::string> typeInfo;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(typeInfo.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
