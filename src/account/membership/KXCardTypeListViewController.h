/*
 * Declares the document-type picker and the listener interface it reports to. The presenting
 * screen sets type, delegate and selectedCard, then shows the controller, which loads its own
 * rows.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Member/KXCardType.h"
#include "kit/KXCustomNavItemViewController.h"
#include "platform/ui/TableView.h"

class KXCardTypeRequest;

// The callback has an empty default body, so a listener may leave it out.
class KXCardTypeListViewControllerDelegate {
public:
    virtual ~KXCardTypeListViewControllerDelegate() = default;
    virtual void didSelectCardtype(const KXCardType&) {}
};

// The identity-document types the server lists, one row each; a tap tells the
// listener and pops the list.
class KXCardTypeListViewController : public KXCustomNavItemViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    FND_CREATE(KXCardTypeListViewController)
public:
    KXCardTypeListViewController() = default;
    ~KXCardTypeListViewController() override;

    // Read when the view loads, so set it before the screen is shown; a later change fetches
    // nothing.
    int type = 1;  // 2 the membership forms
    std::weak_ptr<KXCardTypeListViewControllerDelegate> delegate;
    // The row with the same certifacateCode gets the checkmark; left empty, no row does.
    std::optional<KXCardType> selectedCard;
    std::vector<KXCardType> cardList;
    std::shared_ptr<ui::TableView> tableView;
    // Kept so that a repeated load or the destructor can cancel it.
    std::shared_ptr<KXCardTypeRequest> cardReqeust;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(cardList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void loadTypes();
};
