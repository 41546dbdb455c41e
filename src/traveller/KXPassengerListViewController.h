/*
 * Declares a screen that sits on both sides of KXPassengerDelegate. It implements the interface to
 * hear from the forms it opens, and holds a weak `delegate` of the same type to hand picks to its
 * own opener. The mode, the limit and any earlier picks are public fields, and viewDidLoad reads
 * `type` for the title and the button before starting the load.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "HttpKit/Traveller/KXPassengerRequests.h"
#include "kit/KXCustomNavItemViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "traveller/KXPassengerDelegate.h"

// The member's frequent travellers in one of three modes (`type`): 1 manage them ("常用旅客"),
// 2 pick flight passengers ("选择乘机人"), 3 pick hotel guests ("选择入住人", with an inline add by
// name). Picks are handed back to the delegate by the bar button and by the back item.
class KXPassengerListViewController : public KXCustomNavItemViewController,
                                      public KXPassengerDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate {
    FND_CREATE(KXPassengerListViewController)
public:
    KXPassengerListViewController();
    ~KXPassengerListViewController() override;

    int32_t type = 1;
    // Limit on picks, applied when a row is tapped. A value of 1 acts as a single choice: with A
    // picked, tapping B replaces it.
    int64_t max = 1000;
    // May be filled beforehand with earlier picks. The first successful load matches them by id
    // and swaps in the loaded objects.
    std::vector<std::shared_ptr<KXPassengers>> selectPassengers;
    std::vector<std::shared_ptr<KXPassengers>> passengers;
    std::weak_ptr<KXPassengerDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;
    // Null until the guest row is first built, so its users check it.
    std::shared_ptr<ui::TextField> nameField;  // mode 3's inline add
    // Counts the retries since the last non-empty reply; an empty reply that finds it above 1 ends
    // them.
    int64_t requesTotal = 0;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didGetAllPassenger();
    void getPassengersFinishedWithResult(const std::vector<std::shared_ptr<KXPassengers>>& list,
                                         const std::optional<fnd::Error>& error);
    // Also the last step of this screen's own load, not just a delegate callback.
    void didUpdatePassengers(const std::vector<std::shared_ptr<KXPassengers>>& list) override;
    void didUpdateWithPassenger(const std::shared_ptr<KXPassengers>& passenger) override;
    void didDeletePassenger(const std::shared_ptr<KXPassengers>& passenger) override;
    void selectedPassengerComplete();
    void backToRootViewController() override;
    void showAlertWithMsg(const std::string& msg);
    void addNewPassenger();
    void editPassenger(size_t index);

    // The extra row is the add row at 0, so traveller i sits at row i + 1.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(passengers.size()) + 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    std::shared_ptr<KXGetAllPassengerListRequest> listRequest_;
    // Created on the first inline add and reused for later ones, unlike listRequest_, which is
    // replaced at each load.
    std::shared_ptr<KXAddPassengerRequest> addRequest_;
    std::shared_ptr<ui::TableViewCell> guestAddCell();
};
