/*
 * Declares a one-field form that acts as table data source, table delegate and text field delegate
 * for itself. The opener supplies title and handler, and the form closes itself after handing over
 * a text that is not empty.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXLoginV2TextCell;
namespace ui {
class Button;
}

// Edits one text of the renewal page (the name or the certificate number); "保存" hands it back.
class KXInsuranceFillingInfoController : public KXMallViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ui::TextFieldDelegate {
    FND_CREATE(KXInsuranceFillingInfoController)
public:
    // Receives the text on a successful save, before the form is popped; leaving by any other way
    // does not call it.
    std::function<void(const std::string&)> handler;
    // Last committed text, refreshed when editing ends rather than on each keystroke.
    std::string result;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXLoginV2TextCell> textCell;

    void loadView() override;
    void viewDidLoad() override;
    void saveAction();

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
};
