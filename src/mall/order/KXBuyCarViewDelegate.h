#pragma once

// The listener of the floating cart button: the button asks it to open the cart.
class KXBuyCarViewDelegate {
public:
    virtual ~KXBuyCarViewDelegate() = default;
    virtual void didCheckBuyCarList() {}
};
