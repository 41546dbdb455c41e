#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Mall/KXSeckillGoodsListModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class KXLimitTimeBuyCellDelegate {
public:
    virtual ~KXLimitTimeBuyCellDelegate() = default;
    virtual void addRemindWithBtn(ui::Button& button) {}
    virtual void cancelRemindWithBtn(ui::Button& button) {}
    virtual void actionWithBtn(ui::Button& button) {}
};

// One product of a flash sale: picture, name, flash price with cash coupons, the usual price struck
// through, the stock offered, a count line and one action button following the activity's status.
class KXLimitTimeBuyCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "KXLimitTimeBuyCellID";
    explicit KXLimitTimeBuyCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<KXLimitTimeBuyCell> create() {
        auto c = std::make_shared<KXLimitTimeBuyCell>();
        c->awakeFromNib();
        return c;
    }

    std::shared_ptr<ui::ImageView> goodsImageView, limitTimeBuyIcon;
    std::shared_ptr<ui::Label> goodsName, goodsPrimeRatePrice, goodsPoints, goodsPrice, goodsStore, alreadeMarkNumber;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Button> actionBtn;
    std::weak_ptr<KXLimitTimeBuyCellDelegate> delegate;

    void awakeFromNib();
    void setCellInfoWithModelAndActivityStatus(const std::shared_ptr<KXSeckillGoodsListModel>& model,
                                               const std::optional<std::string>& status);
    void actionBtnDidClicked(ui::Button& button);
};
