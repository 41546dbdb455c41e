/*
 * Declares the page for an approved case, which is its own delegate for the waybill field, the
 * company picker and the keyboard. It supplies the rows, notice and footer that the base page asks
 * for, and the footer button leads to applyAction.
 */
#pragma once
#include "HttpKit/Returns/KXOrderReturnSendedRequest.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "mall/order/KXExpressSelectViewController.h"
#include "mall/returns/KXGoodsRetStatViewController.h"
#include "platform/ui/TextField.h"

// Approved: the member sends the goods back and registers the parcel (company and waybill) here.
class KXGoodsRetVerifiedViewController : public KXGoodsRetStatViewController,
                                         public ui::TextFieldDelegate,
                                         public KXExpressSelectViewControllerDelegate,
                                         public KXKeyboardHandlerDelegate {
    FND_CREATE(KXGoodsRetVerifiedViewController)
public:
    ~KXGoodsRetVerifiedViewController() override;
    std::shared_ptr<KXKeyboardHandler> boardHandler;
    std::shared_ptr<KXOrderReturnSendedRequest> request;
    // Null until a company is chosen, and applyAction refuses to send while it is.
    std::shared_ptr<KXExpressInfo> expressInfo;
    // Unset until the waybill field first ends editing. An unset and an empty number are treated
    // alike.
    std::optional<std::string> expressNum;
    // Follows the busy callback of the request and blocks a second tap in applyAction.
    bool isSubmitting = false;

    std::string warning() const override {
        return "卖家已同意退货，为避免退货流程失败，请尽快将坏旧商品快递至卖家，并填写相关物流配送信息。";
    }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didSelectExperss(const std::shared_ptr<KXExpressInfo>& express) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void applyAction();
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::optional<std::string> footerTitle() const override { return "确认提交"; }
    void footerAction() override { applyAction(); }

protected:
    // The shipping rows come before the case's facts, so what the member has to fill in stands
    // nearer the top. A row of this page's own that is added here also needs a case in pageCell.
    std::vector<Row> rows() const override {
        return {Row::Progress, Row::Status,      Row::Warning,  Row::ReturnWay,   Row::ReturnAddress, Row::Express,
                Row::Waybill,  Row::ServiceType, Row::Quantity, Row::Description, Row::Photos};
    }
    std::shared_ptr<ui::TableViewCell> pageCell(ui::TableView& table, Row row) override;
};
