/*
 * Declares the rules screen, which serves as data source and delegate of its own table, and the
 * cell for that table's one row. An opener that already has the lottery sets lukcy before the view
 * loads, and no request is sent.
 */
#pragma once
#include <memory>

#include "HttpKit/Lucky/KXLuckyRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The one row of the rules: white text that wraps at any character.
class KXLuckyRuleCell : public ui::TableViewCell {
public:
    explicit KXLuckyRuleCell(std::string reuseIdentifier);
    static std::shared_ptr<KXLuckyRuleCell> create(std::string id) {
        return std::make_shared<KXLuckyRuleCell>(std::move(id));
    }
    // Places the text label inside fixed margins that the row height allows for.
    void layoutSubviews() override;
};

// "游戏规则": the current lottery's rule text; fetches the lottery itself when opened without one.
class KXLuckyRuleViewController : public KXMallViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    FND_CREATE(KXLuckyRuleViewController)
public:
    KXLuckyRuleViewController() = default;
    ~KXLuckyRuleViewController() override;

    // While this is null the row is blank and has its least height.
    std::shared_ptr<KXLuckyInfo> lukcy;
    std::shared_ptr<KXLuckyListReq> loadLuckyListReq;
    // Null until loadView has run, so loadLuckyList, whose reply reloads the table, belongs after
    // it.
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void loadLuckyList();

    // The row is there even before the text arrives; the reload changes only its text and height.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
};
