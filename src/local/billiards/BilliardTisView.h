#pragma once
#include <functional>
#include <memory>

#include "HttpKit/Local/BilliardsTableInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The "成功开台" tip over the whole window after a table was opened; a tap runs its block.
class BilliardTisView : public ui::View {
    FND_CREATE(BilliardTisView)
public:
    BilliardTisView(const gfx::Rect& frame, const std::shared_ptr<BilliardsTableInfo>& info);

    std::function<void()> BilliardsViewBlock;
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> titleLabel, subTitleLabel, desLabel;

    void show();
    void dismiss();
    void tapAction();

private:
    void build(const std::shared_ptr<BilliardsTableInfo>& info);
};
