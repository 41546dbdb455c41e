/*
 * Declares a form of two 44-point rows, whose controller serves as the table's data source, the
 * table's delegate and the text fields' delegate, and the interface through which a name and a
 * mobile number reach another object.
 */
#pragma once
#include <memory>
#include <string>

#include "flower/KXFolwerViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXFlowerFullBuyerDelegate {
public:
    virtual ~KXFlowerFullBuyerDelegate() = default;
    // The empty body makes the override optional: a delegate that has no use for the values still
    // compiles.
    virtual void didSelectedBuyerName(const std::string& name, const std::string& mobile) {}
};

// "填写信息": the sender's name and mobile number.
class KXFlowerFullBuyerViewController : public KXFolwerViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate {
    FND_CREATE(KXFlowerFullBuyerViewController)
public:
    KXFlowerFullBuyerViewController();
    // Weak, so the form doesn't keep its delegate alive; lock it and test the result before each
    // call.
    std::weak_ptr<KXFlowerFullBuyerDelegate> delegate;
    std::string userName, mobile;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TextField> nameField, mobileField;

    void viewDidLoad() override;
    void confirm();

    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    bool textFieldShouldReturn(ui::TextField& field) override;
};
