#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

// The listener of the mall's board and product cells. Every operation is
// optional: a listener overrides those it answers, the others do nothing.
class KXMallProductListCellDelegate {
public:
    virtual ~KXMallProductListCellDelegate() = default;
    // A tapped entry (a home item or a product list entry); the listener decides where it leads.
    virtual void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {}
    virtual void didSelectType(int64_t type) {}
    virtual void refreshRecomment() {}
    virtual void checkMoreStore() {}
    virtual void checkMoreSpecialCheap() {}
    virtual void checkVideoWithURL(const std::string& url) {}
};

// The brand-boost strip's listener, which must answer the pull to see more.
class KXMallHomeBrandBoostDelegate : public KXMallProductListCellDelegate {
public:
    virtual void brandBoostWillCheckMore() = 0;
};
