#pragma once
#include <cstdint>
#include <memory>

class KXMallOrderSummary;

// Least form: the order list completes it when it lands.
// The order list as the order detail holds it (its `orderListView`).
class KXMallOrderListHandleDelegate {
public:
    virtual ~KXMallOrderListHandleDelegate() = default;
    virtual void updateWithOrder(const std::shared_ptr<KXMallOrderSummary>& order, int32_t type) = 0;
};
