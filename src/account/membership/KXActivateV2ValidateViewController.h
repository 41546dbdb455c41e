/*
 * Declares the screen that ties a phone number to a card by means of a code. The table's rows edit
 * the two strings, the two requests send them, and the countdown drives the first row through weak
 * pointers to its button and field.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXActivateInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}
class KXCardActiveTwoRequest;
class KXCardActiveThreeRequest;
class CodeCountdown;

// Card activation, second screen: the phone gets an SMS code and the server confirms it.
class KXActivateV2ValidateViewController : public KXMallViewBaseController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public ui::TextFieldDelegate {
    FND_CREATE(KXActivateV2ValidateViewController)
public:
    KXActivateV2ValidateViewController() = default;
    ~KXActivateV2ValidateViewController() override;

    // Set by the previous screen before the push; both requests take the card number from it.
    std::optional<KXActivateInfo> activateInfo;
    std::string mobilePhone, validateCode;
    // Weak because the cell owns the button; refreshed whenever the phone row is built.
    std::weak_ptr<ui::Button> codeBtn;
    std::weak_ptr<ui::TextField> phoneField;
    // Set by the busy callback of either request, and while true it blocks both validateAction and
    // nextAction.
    bool isLoading = false;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXCardActiveTwoRequest> twoRequest;
    std::shared_ptr<KXCardActiveThreeRequest> threeRequest;
    // The 120-second countdown on the row's button.
    std::shared_ptr<CodeCountdown> countdown;

    void setActivateInfo(std::optional<KXActivateInfo> info) { activateInfo = std::move(info); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void validateAction();
    void nextAction();
    // Called after the server accepts the phone number; a later call reuses the same countdown.
    void startTimming();

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;

private:
    // Copies the countdown's state to the phone row; does nothing until a countdown exists.
    void showCountdown();
    std::optional<std::string> cardNumber() const;
};
