#pragma once

#include "kit/KXMallViewBaseController.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "mall/order/KXBuyCarViewDelegate.h"
#include "platform/ui/TableView.h"

// The especially-cheap page: the mall's base screen and nothing more yet; it listens as a list,
// product cells and the cart button would need, but shows no list of its own.
class KXMallEspCheapViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KXMallProductListCellDelegate,
                                     public KXBuyCarViewDelegate {
    FND_CREATE(KXMallEspCheapViewController)
public:
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
};
