#pragma once
#include <memory>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class KXAfterSaleHandleDelegate {
public:
    virtual ~KXAfterSaleHandleDelegate() = default;
    // 1 modify, 2 cancel, 3 register the parcel, 4 delete.
    virtual void checkHandleType(int tag) = 0;
};

// The action bar under a case: the buttons its status allows, from the right edge leftwards.
class KXAfterSaleHandleView : public ui::View {
    FND_CREATE(KXAfterSaleHandleView)
public:
    explicit KXAfterSaleHandleView(const gfx::Rect& frame = {});

    std::weak_ptr<KXAfterSaleHandleDelegate> delegate;
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::vector<std::shared_ptr<ui::Button>> btns;

    // Rebuilds the buttons for a different record; the same record again changes nothing.
    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    std::shared_ptr<ui::Button> addHandleButton();
    void handelAction(ui::Button& button);
    void layoutSubviews() override;
};
