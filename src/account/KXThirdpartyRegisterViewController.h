/*
 * Declares a table screen that is its own data source, delegate and text field delegate. The
 * public strings hold both the account's credentials and what the user typed, and the service does
 * the network work.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXUserService;
class KXUserInfo;
class KXLoginV2CodeCell;

// Binds a phone number to a QQ or WeChat account the club does not know yet,
// and signs the member in.
class KXThirdpartyRegisterViewController : public KXMallViewBaseController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public ui::TextFieldDelegate {
    FND_CREATE(KXThirdpartyRegisterViewController)
public:
    KXThirdpartyRegisterViewController();
    ~KXThirdpartyRegisterViewController() override;

    // Passed unchanged to the binding request; nothing in this class fills them, so whoever opens
    // the screen must.
    std::string thirdpartyType, thirdpartyOpenid, thirdpartyToken;
    std::string mobilePhone, validateCode, inviteCode;
    bool didSendCode = false;
    // Follows the service's busyChanged; while true, both button actions return early.
    bool isLoading = false;
    int64_t registered = -1;  // 1 registered, 0 new, -1 undecided
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXUserService> userService;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void validateCodeAction();
    void nextAction();
    void startTimming();
    std::shared_ptr<KXLoginV2CodeCell> codeCell() const;

    // The third row is the invite code. Both 1 and -1 give two rows, so the row stays out until a
    // check has said "new".
    int numberOfRowsInSection(ui::TableView&, int) override { return registered == 0 ? 3 : 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;

private:
    // Null member means failure, with or without a message.
    void bindingAnswered(const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message);
};
