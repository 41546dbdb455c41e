#pragma once
#include <cstdint>
#include <memory>

class KXMallOrderSummary;

// The order list as the order detail holds it (its `orderListView`).
class KXMallOrderListHandleDelegate {
public:
    virtual ~KXMallOrderListHandleDelegate() = default;
    virtual void updateWithOrder(const std::shared_ptr<KXMallOrderSummary>& order, int32_t type) = 0;
};
