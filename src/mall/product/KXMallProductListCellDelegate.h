#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

// The owner of product cells and tiles; every operation is optional (does nothing by default).
// The owning screen decides where a tapped entry leads.
class KXMallProductListCellDelegate {
public:
    virtual ~KXMallProductListCellDelegate() = default;
    // An entry was tapped: a product list entry or a home item.
    virtual void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {}
    virtual void checkVideoWithURL(const std::string& url) {}
    virtual void didSelectType(int type) {}
    virtual void refreshRecomment() {}
    virtual void checkMoreStore() {}
    virtual void checkMoreSpecialCheap() {}
};
