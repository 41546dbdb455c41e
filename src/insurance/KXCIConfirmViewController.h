#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIAddOrderRequest.h"
#include "insurance/KXCICheckBoxCell.h"
#include "insurance/KXCIConfirmTableDatasource.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}

// "投保确认": the order for a last look, the policy holder and insured person (the owner unless
// the member says otherwise), the declaration to agree to; creates the order and goes on to the
// SMS check code or the payment, as the order asks.
class KXCIConfirmViewController : public KXMallViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextFieldDelegate,
                                  public KXKeyboardHandlerDelegate,
                                  public KXCICheckBoxCellDelegate {
    FND_CREATE(KXCIConfirmViewController)
public:
    static constexpr const char* kNoOrderMessage = "订单创建失败，请稍后再试";

    KXCIConfirmViewController();
    ~KXCIConfirmViewController() override;

    std::shared_ptr<KXCIDeliverInfo> deliverInfo;
    Money totalAmount, points;
    KXCIFillTypeList insureDates, commercialInsureInfos, forceInsureInfos;
    std::shared_ptr<KXCIOwnerInfo> ownerInfo;
    std::shared_ptr<KXCICarInfo> carInfo;
    std::string sessionid;
    bool agreeStatement = false;
    KXCIConfirmTableDatasource tableDatasource;
    std::shared_ptr<KXCIAddOrderRequest> addOrderRequest;
    std::shared_ptr<KXCIOrderDetail> order;
    std::shared_ptr<KXKeyboardHandler> keyboardHandler;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> checkBtn, submitBtn;
    bool submitting = false;

    // Made on first read as a copy of the owner.
    const std::shared_ptr<KXCIPersonInfo>& applicantInfo();
    const std::shared_ptr<KXCIPersonInfo>& insuredInfo();

    void loadView() override;
    void viewDidLoad() override;
    void checkEvent();
    void nextAction() { addOrder(); }
    void addOrder();

    int numberOfSectionsInTableView(ui::TableView&) override { return tableDatasource.numOfSection(); }
    int numberOfRowsInSection(ui::TableView&, int section) override {
        return tableDatasource.numOfRowsInSection(section);
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void inputViewWillCoveredWithOffset(ui::View& inputView, double offset) override;
    void checkBoxCellIsChecked(KXCICheckBoxCell& cell) override;

private:
    void alert(const std::string& message);
    void updateWithReply(const std::shared_ptr<KXCIAddOrderResponse>& reply, const std::optional<fnd::Error>& error);
    std::pair<std::string, std::string> policyRow(int row) const;
    // The caption and value of a value row (owner, vehicle, policy and delivery rows), by its
    // section and row in the unfolded table; nothing for the other rows.
    std::optional<std::pair<std::string, std::string>> detailRow(const ui::IndexPath& ip) const;
    std::shared_ptr<KXCIPersonInfo> applicant_, insured_;
};
