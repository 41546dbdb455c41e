#pragma once
#include <string>

#include "kit/PlaceholderScreen.h"

// The member pay code screen; stands in until the local orders land.
class QRCodeEncoderViewController : public PlaceholderScreen {
    FND_CREATE(QRCodeEncoderViewController)
public:
    QRCodeEncoderViewController() : PlaceholderScreen("买单") {}
    bool showBottom = true;

protected:
    std::string openedWith() const override { return std::string("showBottom=") + (showBottom ? "YES" : "NO"); }
};
