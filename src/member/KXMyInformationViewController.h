#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "account/GetUserInfoDelegate.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXUserUpdateInfoReq;
class KXGetPersonRequest;
class KXUserInfo;
namespace ui {
class Button;
class Label;
}  // namespace ui

// "个人资料": the member's identity data; the nickname and the sex can be changed and saved. A member
// without real-name registration is offered it under the save button.
class KXMyInformationViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate,
                                      public GetUserInfoDelegate,
                                      public KXKeyboardHandlerDelegate {
    FND_CREATE(KXMyInformationViewController)
public:
    static constexpr int kNickNameTag = 103;
    // The form from its layout; `authType` is the member's real-name state (the rows read userInfo).
    static std::shared_ptr<KXMyInformationViewController> initWithAuthType(const std::optional<std::string>& authType);
    ~KXMyInformationViewController() override;

    std::shared_ptr<KXUserUpdateInfoReq> userUpdateInfoReq;
    std::shared_ptr<KXGetPersonRequest> getUserInfoReq;
    bool isLoading = false;
    bool isLogin = false;
    int64_t sex = 0;
    std::string nickName;
    std::shared_ptr<KXUserInfo> userInfo;  // set by the opener before the view loads
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> saveBtn;
    std::shared_ptr<ui::Label> toConfrmLabel;
    std::shared_ptr<ui::Button> toConfirm;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The nickname rule's message, or nothing when the nickname may be saved.
    static std::optional<std::string> nickNameProblem(const std::string& nick);
    void saveData();
    void toConfirmAction();
    void updateUserInfo() override;
    void editTap();

    int numberOfRowsInSection(ui::TableView&, int) override { return 8; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override { return ip.row != 4; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void textFieldDidBeginEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;

    // While the nickname is typed, the save button stands above the keyboard and the table ends
    // above it; both go back when the keyboard goes.
    void keyboardWillChangeFrame(const gfx::Rect& endFrame) override;

private:
    std::shared_ptr<KXKeyboardHandler> keyboard_;
    gfx::Rect tableFrame_, saveFrame_;
    void showPrompt(bool show);
};
