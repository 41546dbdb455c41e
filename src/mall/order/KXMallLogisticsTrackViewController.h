/*
 * Declares one controller that is also its own table's data source and delegate, so the loaded
 * trace, the views and the callbacks that read them share one object. A caller gives the order
 * code first; loading the view then starts the request and fills the rest.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXOrderTrackRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXNullView;
namespace ui {
class Label;
}

// "查看物流": the express company, waybill number and carrier's trace of one mall order's parcel,
// asked once when the screen loads.
class KXMallLogisticsTrackViewController : public KXMallViewBaseController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
    FND_CREATE(KXMallLogisticsTrackViewController)
public:
    KXMallLogisticsTrackViewController();
    ~KXMallLogisticsTrackViewController() override;

    // Set it before the view loads: viewDidLoad starts the request at once, and the code is put
    // into it there.
    std::optional<std::string> orderCode;
    void setOrderCode(const std::optional<std::string>& code) { orderCode = code; }
    std::shared_ptr<KXOrderTrackRequest> request;
    // Null until a reply with at least one trace entry arrives; an empty reply or an error leaves
    // it unchanged.
    std::shared_ptr<KXMallLogisticsInfo> logistics;
    std::shared_ptr<ui::TableView> tableView;
    // Null until the first result without a trace.
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<ui::Label> companyLab, numberLab;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void loadLogistics();
    void showLogistics(const std::shared_ptr<KXMallLogisticsInfo>& info, const std::optional<fnd::Error>& error);

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Matches the height of the clear view that viewForHeaderInSection builds.
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
};
