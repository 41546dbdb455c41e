/*
 * Declares the two-step password reset page, which serves as data source and delegate for its own
 * table and as delegate for its text fields. The two steps share state through dic, and each has a
 * request object that is made on first use and kept for later sends.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXGetCheckView;
class CodeCountdown;
class KXForGetRequest;
class KXNewPassWordRequest;
namespace ui {
class Button;
}

// "找回密码": the phone gets an SMS code, then the code sets a new password.
class KXForgetViewController : public KXMallViewBaseController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate {
    FND_CREATE(KXForgetViewController)
public:
    KXForgetViewController() = default;
    ~KXForgetViewController() override;

    std::shared_ptr<ui::ScrollView> Myscroll;
    std::shared_ptr<KXGetCheckView> getCheckView;
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<ui::Button> tijiaoBtn;
    // Data from the first step's reply, read by the second; an empty object until then, so a
    // lookup finds no phone number.
    fnd::Value dic = fnd::Value::object();
    std::shared_ptr<CodeCountdown> countdown;  // the resend countdown (120 s)
    std::shared_ptr<KXForGetRequest> ForGetRequest;
    std::shared_ptr<KXNewPassWordRequest> NewPassWordRequest;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void send();
    void reSetPassword();
    std::string fieldText(int tag) const;

    // Must agree with the row table and the cells built in the source file, which are indexed by
    // row.
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;

private:
    // Empty until the table first asks for a cell, then filled in one go, so index equals row.
    std::vector<std::shared_ptr<ui::TableViewCell>> rows_;
};
