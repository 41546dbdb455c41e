#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "account/KXVipUpdateViewController.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXTabbarViewController;

class KXEarnTicketDelegate {
public:
    virtual ~KXEarnTicketDelegate() = default;
    virtual void didSelectWithEarnType(int64_t type) {}
};

// A row of two picture buttons, one earn type each.
class KXEarnTicketCell : public ui::TableViewCell {
    FND_CREATE(KXEarnTicketCell)
public:
    explicit KXEarnTicketCell(std::string reuseIdentifier = "cell");

    std::shared_ptr<ui::Button> leftView, rightView;
    bool isFull = false;
    int64_t leftType = 0, rightType = 0;
    std::weak_ptr<KXEarnTicketDelegate> delegate;

    void setLeftType(int64_t t);
    void setRightType(int64_t t);
    void updateViewIconWith(int64_t type);
    void buttonAction(ui::Button& b);
    void layoutSubviews() override;
    void prepareForReuse() override;
};

// The invitation line for experience members, with its "立即升级" link.
class KXEarnTicketHeaderView : public ui::View {
    FND_CREATE(KXEarnTicketHeaderView)
public:
    explicit KXEarnTicketHeaderView(const gfx::Rect& frame);
    static constexpr const char* kText = "升级为付费会员即可获得等额现金券 <a href='update'>立即升级</a>";
    std::shared_ptr<ui::Label> content;
    std::shared_ptr<ui::Button> link;
    std::function<void()> didClickUpdate;
    void didSelectLinkWithURL(const std::string& url);
    // The text and its link as one line, centred.
    void layoutSubviews() override;
};

// The footer picture of services to come.
class KXEarnTicketFooterView : public ui::View {
    FND_CREATE(KXEarnTicketFooterView)
public:
    explicit KXEarnTicketFooterView(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> expectLabel;
};

// The third tab, "赚现金券": six services as picture buttons in three rows.
class KXEarnTicketViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public KXEarnTicketDelegate,
                                   public KXVipUpdateViewControllerDelegate {
    FND_CREATE(KXEarnTicketViewController)
public:
    KXEarnTicketViewController() = default;

    std::weak_ptr<KXTabbarViewController> baseViewController;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }

    void didSelectWithEarnType(int64_t type) override;
    void didSelectContinue(KXVipUpdateViewController& vc) override;
    void didSelectUpgrad() override;

private:
    void route(int64_t type, bool fromPrompt);
};
