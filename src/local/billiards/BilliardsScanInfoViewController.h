/*
 * Declares the screen for a scanned table, driven by values stored in it beforehand. The setters
 * only assign and redraw nothing, so type and table info must be in place before viewDidLoad reads
 * them. merId and btId are read later, when openTheTable fills its request.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Local/BilliardsOpenTableRequest.h"
#include "HttpKit/Local/BilliardsTableInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "local/billiards/BilliardTisView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// "球台信息": a scanned table. Type 1 shows a free table with "确认开台"; types 2 (in use), 3
// (disabled) and 4 (code no longer valid) show a blank page with the reason.
class BilliardsScanInfoViewController : public KXMallViewBaseController {
    FND_CREATE(BilliardsScanInfoViewController)
public:
    BilliardsScanInfoViewController();
    ~BilliardsScanInfoViewController() override;

    int64_t type = 0;
    std::shared_ptr<BilliardsTableInfo> billiardsTableInfo;
    std::string merId;
    std::string btId;
    std::shared_ptr<BilliardsOpenTableRequest> openTableRequest;
    std::shared_ptr<ui::Button> openBtn;
    // Held from openSuccessView until returnToRoot clears it. While it is null returnToRoot does
    // nothing, so one tip leads to one pop.
    std::shared_ptr<BilliardTisView> billiardTisView;
    std::shared_ptr<ui::Label> merchantLabel, tableLabel, rateTitleLabel, rateLabel;

    void setType(int64_t t) { type = t; }
    void setBilliardsTableInfo(std::shared_ptr<BilliardsTableInfo> info) { billiardsTableInfo = std::move(info); }
    void setMerId(std::string id) { merId = std::move(id); }
    void setBtId(std::string id) { btId = std::move(id); }

    void viewDidLoad() override;
    void setupUserInterface();
    void openBtnAction();
    void openTheTable();
    void openSuccessView();
    void backToRootViewController() override;

private:
    void returnToRoot();
};
