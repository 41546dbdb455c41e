#pragma once
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXSendCheckRequest;
class KXUserInfo;
class KXBuyCardFirstRequest;

// Online card purchase, first screen: the buyer's phone (SMS code) and the invitation code.
class KXOnlineBuyCardFirstStepViewController : public KXMallViewBaseController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate,
                                               public ui::TextFieldDelegate {
    FND_CREATE(KXOnlineBuyCardFirstStepViewController)
public:
    KXOnlineBuyCardFirstStepViewController() = default;
    ~KXOnlineBuyCardFirstStepViewController() override;

    std::string mobilePhone, validateCode, inviteCode;
    bool isLoading = false;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXSendCheckRequest> sendCheckRequest;
    std::shared_ptr<KXBuyCardFirstRequest> buyCardFirstStepReq;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    void validateAction();
    void startAction();
    void startTimming();
    void dismissView();
    // The short form of a session start: signed in, the record saved and announced, the modal
    // sign-in dismissed. The purchase itself never calls it.
    void updateLoginWithUserInfo(const std::shared_ptr<KXUserInfo>& userInfo);
    // The invitation row's text, on every change (a random code from its help button too).
    void listenToInviteCode(ui::TextField& field);

    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
};
