#pragma once
#include <memory>

#include "hotel/KXHotelViewBaseController.h"
#include "hotel/search/KXHotelCondition.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"

class KXHotelFilterViewControllerDelegate {
public:
    virtual ~KXHotelFilterViewControllerDelegate() = default;
    virtual void searchConditionDidChange() {}
};

// A row of the four-row filter screen: a grey title and a blue value at the right.
class KXHotelFilterCell : public KXBaseLineCell {
public:
    KXHotelFilterCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void layoutSubviews() override;
};

// A four-row filter screen with a done button that tells its delegate the conditions changed.
// Nothing in the app opens it.
class KXHotelFilterViewController : public KXHotelViewBaseController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    FND_CREATE(KXHotelFilterViewController)
public:
    KXHotelFilterViewController();

    std::weak_ptr<KXHotelFilterViewControllerDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXHotelCondition> condition;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void doneAction(ui::Button& button);

    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 45; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
