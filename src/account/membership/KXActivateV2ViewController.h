/*
 * Declares the screen that starts an activation with a card number and password. The two rows fill
 * the optional strings, startAction sends them in one request, and finish either moves on or
 * reports the failure.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXCardActiveOneRequest;

// Card activation, first screen: card number and the card's initial password.
class KXActivateV2ViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate {
    FND_CREATE(KXActivateV2ViewController)
public:
    KXActivateV2ViewController() = default;
    ~KXActivateV2ViewController() override;

    std::optional<std::string> cardNum;  // nothing until the card field was edited
    // Like cardNum, written when its field ends editing and shown again when the row is rebuilt.
    std::optional<std::string> passWord;
    // True while the request runs, so that further taps on the button are ignored.
    bool isLoading = false;
    std::shared_ptr<ui::TableView> tableView;
    // Kept so that a new attempt or the destructor can cancel it.
    std::shared_ptr<KXCardActiveOneRequest> request;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    void startAction();
    void dismissView();

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;

private:
    // Takes null for a failed request; only status 200 opens the next screen.
    void finish(const std::shared_ptr<class KXCardActiveOneResponse>& reply);
};
