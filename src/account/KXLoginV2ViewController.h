#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/KXThirdPartyLoginController.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXUserService;
class KXUserInfo;
class KXLoginV2CodeCell;

// The sign-in screen: phone and SMS code (plus an invitation code for a new
// phone), QQ and WeChat, and a sheet with password sign-in, card activation
// and card purchase. Presented modally as the root of a KXNavigationController.
class KXLoginV2ViewController : public KXMallViewBaseController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate,
                                public ui::ActionSheetDelegate,
                                public KXThirdPartyLoginControllerDelegate {
    FND_CREATE(KXLoginV2ViewController)
public:
    KXLoginV2ViewController();
    ~KXLoginV2ViewController() override;

    std::shared_ptr<KXThirdPartyLoginController> loginController;
    std::shared_ptr<KXUserService> userService;
    std::shared_ptr<ui::TableView> tableView;
    std::string mobilePhone, validateCode;
    // Nothing until the invitation row was edited: a member who never saw the row sends none.
    std::optional<std::string> inviteCode;
    bool didSendCode = false;
    int64_t registered = -1;  // 1 registered, 0 new, -1 no answer yet
    bool isLoading = false;

    // Whether WeChat is on the phone (the platform layer has no such check; the stand-in is always there).
    static std::function<bool()>& weixinInstalled();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void dismissView();
    void validateAction();
    void startAction();
    void qqLoginAction();
    void wxLoginAction();
    void moreAction();
    void updateLoginWithUserInfo(const std::shared_ptr<KXUserInfo>& member, bool newMember);
    void alertMessage(const std::string& text);
    void startTimming();
    std::shared_ptr<KXLoginV2CodeCell> codeCell() const;

    // Table.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    // Fields.
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    // Sheet.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index) override;
    // QQ and WeChat.
    void didGetThirdLoginTokenOpenIdLoginType(const std::string& accessToken, const std::string& openId,
                                              const std::string& loginType) override;
    void thirdLoginFailWithMessageLoginType(const std::optional<std::string>&, const std::string&) override {}

    static constexpr int kPhoneTag = 200, kCodeTag = 201, kInviteTag = 202;

private:
    std::shared_ptr<ui::View> makeHeader(double width);
    std::shared_ptr<ui::View> makeFooter(double width, double height);
    void fitFooter();
    void setLoading(bool loading);
};
