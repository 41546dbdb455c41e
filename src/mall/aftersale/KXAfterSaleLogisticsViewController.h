/*
 * Declares the parcel form, which acts as table source, table delegate, picker delegate and text
 * field delegate in one object. The entries live in selectCompany and the two text fields until
 * commitAction copies them into the request. Creating the view comes first, since the fields and
 * cells do not exist before loadView.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/AfterSale/KXAfterSaleAddDeliveryRequest.h"
#include "HttpKit/AfterSale/KXDeliverCompanyListRequest.h"
#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

// "快递登记": registers the return parcel of a case's first line: the express company, the waybill
// number (typed or scanned) and the freight.
class KXAfterSaleLogisticsViewController : public KXMallViewBaseController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public KXPickerToolViewDelegate,
                                           public ui::TextFieldDelegate {
    FND_CREATE(KXAfterSaleLogisticsViewController)
public:
    ~KXAfterSaleLogisticsViewController() override;

    // Supplies only the id of the line being returned; commitAction tolerates null and then sends
    // no id.
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    // Runs once the server has accepted the parcel, just before the screen is popped. It may be
    // left empty.
    std::function<void()> callback;
    std::vector<std::shared_ptr<KXDeliverCompany>> companyList;
    // Null until a company is picked, then one of the objects in companyList, sharing ownership
    // with it.
    std::shared_ptr<KXDeliverCompany> selectCompany;
    std::shared_ptr<ui::TextField> codeField, feeField;
    std::shared_ptr<KXPickerToolView> picker;
    std::shared_ptr<KXDeliverCompanyListRequest> companyListRequest;
    std::shared_ptr<KXAfterSaleAddDeliveryRequest> addReqeust;
    // Set while a submission is running and blocks a second one; loading the companies has its own
    // flag and does not block it.
    bool isLoading = false;
    bool companiesLoading = false;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    void loadCompanys();
    void commitAction();
    void scannerQRCode();
    void selectComplete(KXPickerToolView& sheet) override;
    void updateWithCommitResponse(const RequestResult& result, const std::optional<fnd::Error>& error);

    // The rows are fixed: 0 is the company, 1 the waybill number, 2 the freight.
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 54; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

private:
    std::shared_ptr<ui::TableViewCell> companyCell_, codeCell_, feeCell_;
};
