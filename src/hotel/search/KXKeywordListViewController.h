#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "hotel/KXHotelViewBaseController.h"
#include "hotel/search/KXHotelCondition.h"
#include "platform/ui/TableView.h"

// A list of places to search around: texts, districts, commercial areas or distances. A choice
// of a district or commercial area becomes the condition's and the screen closes.
class KXKeywordListViewController : public KXHotelViewBaseController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    FND_CREATE(KXKeywordListViewController)
public:
    KXKeywordListViewController();

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXHotelCondition> condition;
    std::vector<KXHotelConditionOption> dataSoucre;
    // The condition type a choice selects (KXHotelCondition::Commercial or District); 0 selects nothing.
    int64_t conditionType = 0;

    void loadView() override;
    void didReceiveMemoryWarning() override;

    // What a row shows of an entry.
    static std::string entryText(const KXHotelConditionOption& entry);

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataSoucre.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
