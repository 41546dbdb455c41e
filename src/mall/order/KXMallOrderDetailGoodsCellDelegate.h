/*
 * Lets a goods cell pass its order line to an owner; both calls have empty default bodies.
 */
#pragma once
#include <memory>

class KXMallOrderItem;

class KXMallOrderDetailGoodsCellDelegate {
public:
    virtual ~KXMallOrderDetailGoodsCellDelegate() = default;
    virtual void didRequestReturnGoods(const std::shared_ptr<KXMallOrderItem>& line) {}
    virtual void didRequestGuijiupei(const std::shared_ptr<KXMallOrderItem>& line) {}
};
