#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Error.h"
#include "platform/ui/AlertView.h"

namespace ui {
class Button;
}
class KXMallApplaudRequest;

class KXProductQRCellDelegate {
public:
    virtual ~KXProductQRCellDelegate() = default;
    virtual void shareProduct() {}
    virtual void memberUpgrad() {}
};

// The detail's row of three buttons: the product's QR code, sharing, and praise with its count.
class KXProductQRCell : public KXBaseLineCell, public ui::AlertViewDelegate {
public:
    explicit KXProductQRCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = "");
    ~KXProductQRCell() override;
    static std::shared_ptr<KXProductQRCell> create(std::string reuseIdentifier = "");

    std::weak_ptr<KXProductQRCellDelegate> delegate;
    const std::shared_ptr<KXMallGoodsDetail>& goodsDetail() const { return goodsDetail_; }
    void setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail);

    std::shared_ptr<ui::Button> qrcodeBtn, shareBtn, praiseBtn;

    void qrcodeAction();
    void shareEvent();
    void praiseEvent();
    // What an upgrade refusal says when the server gave no message.
    static const char* const kUpgradeNeeded;
    // Applies a praise reply: success, the error received and a message of the server.
    void updatePraiseResult(bool success, const std::optional<fnd::Error>& error,
                            const std::optional<std::string>& desc);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool isLoading() const { return isLoading_; }

private:
    void connect();
    std::shared_ptr<KXMallGoodsDetail> goodsDetail_;
    std::shared_ptr<KXMallApplaudRequest> applaudReq_;
    bool isLoading_ = false;
};
