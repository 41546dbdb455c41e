/*
 * Declares the real-name form: a two-row table whose text fields feed realname and idNum, and a
 * confirm button whose handler sends them. The screen is its table's data source and delegate and
 * each field's delegate, so it must be owned by a shared_ptr.
 */
#pragma once
#include <memory>
#include <string>

#include "account/GetUserInfoDelegate.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXRealNameConfirmReq;
namespace ui {
class Button;
}

// "实名登记": registers the member's legal name and resident ID number.
class KXRealnameConfirmViewController : public KXMallViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate {
    FND_CREATE(KXRealnameConfirmViewController)
public:
    KXRealnameConfirmViewController() = default;
    ~KXRealnameConfirmViewController() override;

    // Told to refresh the user info after a successful registration; held weakly, so a vanished
    // listener is skipped.
    std::weak_ptr<GetUserInfoDelegate> delegate;
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<ui::Button> checkbox, confirmBtn;
    std::string realname, idNum;
    // True while confirmReq is in flight; toConfirm returns early then.
    bool isLoading = false;
    bool agreeInsurance = false;
    std::shared_ptr<KXRealNameConfirmReq> confirmReq;

    void viewDidLoad() override;

    void toConfirm();
    void jumpToProtocol();
    void didAgreeInsurance();

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
};
