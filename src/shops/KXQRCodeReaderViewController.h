#pragma once
#include "kit/PlaceholderScreen.h"

// The camera QR reader; stands in until the local shops land.
class KXQRCodeReaderViewController : public PlaceholderScreen {
    FND_CREATE(KXQRCodeReaderViewController)
public:
    KXQRCodeReaderViewController() : PlaceholderScreen("扫一扫") {}
};
