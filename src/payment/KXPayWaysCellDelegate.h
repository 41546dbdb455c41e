#pragma once

class KXPayWaysCell;

// Told when a pay-way row asks for its payment (optional; the cashier chooses by row taps).
class KXPayWaysCellDelegate {
public:
    virtual ~KXPayWaysCellDelegate() = default;
    virtual void choosePayment(KXPayWaysCell&) {}
};
