#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Returns/KXMallReturnsInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
}

// One stage of an older return or exchange case: the step bar, the status line and the case's facts,
// with what the stage adds. The factory picks the page by the case's status and type.
class KXGoodsRetStatViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    using RefundCallback = std::function<void(const std::shared_ptr<KXMallReturnsInfo>&, int32_t)>;

    // The page for the case's status and type, or nothing when that status has none. No record
    // reads as status 0 and type 0.
    static std::shared_ptr<KXGoodsRetStatViewController> statViewControllerWithRetusnInfo(
        const std::shared_ptr<KXMallReturnsInfo>& info);

    std::shared_ptr<KXMallReturnsInfo> returnsInfo;
    int32_t refundStatus = 0;
    int64_t refundType = 0;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> footerButton;
    RefundCallback refundCallback;
    void setRefundCallback(RefundCallback callback) { refundCallback = std::move(callback); }

    // "审核中", "卖家已同意退/换货" ... by status and type; empty where a stage has no words.
    std::string statusDisplay() const;
    static std::vector<std::string> progressTitlesWithType(int64_t type);
    // The last step reached, from 1; 0 for none.
    int refundStep() const;
    // The page's notice, empty for the pages without one.
    virtual std::string warning() const { return {}; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {}

    // The bottom bar's title, when the page has one, and what its button does.
    virtual std::optional<std::string> footerTitle() const { return std::nullopt; }
    virtual void footerAction() {}

protected:
    enum class Row {
        Progress,
        Status,
        Warning,
        ServiceType,
        Quantity,
        Description,
        Photos,
        ReturnWay,      // approved
        ReturnAddress,  // approved
        Express,        // approved
        Waybill,        // approved
        RefuseReason,   // refused
        SentExpress,    // goods sent back
        SentWaybill,    // goods sent back
    };
    // The page's rows from the top.
    virtual std::vector<Row> rows() const = 0;
    // A row the page builds itself (the approved page's own rows).
    virtual std::shared_ptr<ui::TableViewCell> pageCell(ui::TableView& table, Row row);

    std::shared_ptr<ui::TableViewCell> progressCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> statCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> serviceTypeCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> numCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> detailCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> photoCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> infoCellWithInfo(ui::TableView& table, const std::string& key,
                                                        const std::optional<std::string>& value);
    std::shared_ptr<ui::TableViewCell> entryCellWithKey(ui::TableView& table, const std::string& key);
    std::shared_ptr<ui::TableViewCell> warningCellWithWarning(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> detailCellWithKey(ui::TableView& table, const std::string& key,
                                                         const std::string& text);
    Row rowAt(int index) const;
};
