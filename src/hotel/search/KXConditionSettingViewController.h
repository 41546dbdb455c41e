#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hotel/KXHotelViewBaseController.h"
#include "hotel/search/KXConditionSettingDelegate.h"
#include "hotel/search/KXHotelCondition.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"

// A row of the condition screen's left column (a condition type) or right column (an option).
class KXHotelConditionLeftCell : public KXBaseLineCell {
public:
    using KXBaseLineCell::KXBaseLineCell;
    bool check = false;
    void setCheck(bool c);
};

class KXHotelConditionRightCell : public KXBaseLineCell {
public:
    using KXBaseLineCell::KXBaseLineCell;
    bool check = false;
    void setCheck(bool c);
};

// The result list's filter screen ("筛选"): condition types at the left, the chosen type's
// options at the right; choosing an option writes it into the shared condition, closes the
// screen and tells the delegate.
class KXConditionSettingViewController : public KXHotelViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    FND_CREATE(KXConditionSettingViewController)
public:
    KXConditionSettingViewController();

    std::weak_ptr<KXConditionSettingDelegate> delegate;
    std::shared_ptr<KXHotelCondition> condition;
    int64_t viewType = KXHotelCondition::Commercial | KXHotelCondition::District | KXHotelCondition::Distance;
    std::shared_ptr<ui::TableView> lTableView, rTableView;
    std::vector<std::string> lDataSource;
    std::vector<KXHotelConditionOption> rDataSource;
    int64_t leftIndex = 0;
    int64_t selectedIndex = -1;

    void loadView() override;
    void viewDidLoad() override;

    int64_t selectedType() const;
    void loadDataSource();
    static std::string displayForObject(const KXHotelConditionOption& option);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
