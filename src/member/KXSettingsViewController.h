#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

// "设置": user feedback by QQ chat (only with the QQ app), about, help and sharing the app.
class KXSettingsViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(KXSettingsViewController)
public:
    std::shared_ptr<ui::TableView> tableview;
    bool isShare = false;

    void loadView() override;
    void viewDidLoad() override;

    // The rows shown, in order ("用户反馈" only while the QQ app is installed).
    std::vector<std::string> rowTitles() const;
    void openFeedback();
    void openAbout();
    void openHelp();
    void shareApp();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
