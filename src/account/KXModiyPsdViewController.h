#pragma once
#include <array>
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXModifyPasswordRequest;

// "修改密码": the signed-in member changes the sign-in password.
class KXModiyPsdViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate {
    FND_CREATE(KXModiyPsdViewController)
public:
    KXModiyPsdViewController() = default;
    ~KXModiyPsdViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXModifyPasswordRequest> request;

    void loadView() override;
    void viewDidLoad() override;

    void modifyPsdWordEvent();
    void modifySuccess();
    // What the member typed in the field of the tag (1 to 3), wherever its row is drawn.
    std::string fieldText(int tag) const;

    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;

private:
    // The form's texts by row: a row slid out of sight gives its cell to another row.
    std::array<std::string, 3> texts_;
};
