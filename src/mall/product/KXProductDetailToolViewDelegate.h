#pragma once

// The product detail's tool bar operations; every one is optional. The product detail adopts it.
class KXProductDetailToolViewDelegate {
public:
    virtual ~KXProductDetailToolViewDelegate() = default;
    virtual bool answersAddToShoppingCar() const { return false; }
    virtual void addToShoppingCar() {}
    virtual void collectProduct() {}
    virtual void checkMoreProductWithStore() {}
    virtual bool answersBuyNow() const { return false; }
    virtual void buyNow() {}
};
