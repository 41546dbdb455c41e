/*
 * Joins a table of suggestions to whoever listens for the choice. The owner sets the delegate and
 * hands over lists through setSuggests; the table then asks this controller, as its data source
 * and delegate, for rows and reports taps to it.
 */
#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Mall/KXSearchSuggestItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class KXSearchSuggestDelegate {
public:
    virtual ~KXSearchSuggestDelegate() = default;
    // Does nothing by default. The item passed is the shared object from the list, not a copy.
    virtual void suggestControllerDidSelectItem(const std::shared_ptr<KXSearchSuggestItem>& item) {}
};

// The list of keyword suggestions laid over a search screen; reports the chosen one.
class KXSearchSuggestController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    FND_CREATE(KXSearchSuggestController)
public:
    std::vector<std::shared_ptr<KXSearchSuggestItem>> suggests;
    // Weak, so the controller does not keep its listener alive; once the listener is gone, taps
    // are dropped.
    std::weak_ptr<KXSearchSuggestDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;

    // Reloads only for a different list.
    void setSuggests(const std::vector<std::shared_ptr<KXSearchSuggestItem>>& list);
    void setDelegate(const std::weak_ptr<KXSearchSuggestDelegate>& d) { delegate = d; }

    void loadView() override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
