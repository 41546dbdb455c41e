/*
 * Declares a screen that acts as its own table data source and as delegate of its table, text
 * fields and activation alert, so typing, the return key and alert buttons all come back to one
 * object. The form's values live in the controller and not in the cells, which are reused.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXLoginRequest;

// Password sign-in by phone number or card number.
class KXAccountLoginViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate,
                                     public ui::AlertViewDelegate {
    FND_CREATE(KXAccountLoginViewController)
public:
    KXAccountLoginViewController() = default;
    ~KXAccountLoginViewController() override;

    // Updated when a field ends editing, not at each keystroke, so they can lag behind the visible
    // text.
    std::string phone, password;
    bool isLoading = false;
    std::shared_ptr<ui::TableView> tableView;
    // Null until the first sign-in passes its checks, then kept for later attempts.
    std::shared_ptr<KXLoginRequest> loginRequset;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loginAction();
    void forgetPassAction();
    void goLogin();

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override;

    // The field tags are also searched with viewWithTag(), so they must stay distinct within the
    // view.
    static constexpr int kNameTag = 101, kPasswordTag = 102, kActivateAlertTag = 11;

private:
    void finish(const std::shared_ptr<KXLoginRequest>& request, int64_t status,
                const std::shared_ptr<class KXUserInfo>& member, const std::string& message);
};
