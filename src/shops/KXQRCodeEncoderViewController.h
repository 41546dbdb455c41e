#pragma once
#include "kit/PlaceholderScreen.h"

// The member QR code page.
class KXQRCodeEncoderViewController : public PlaceholderScreen {
    FND_CREATE(KXQRCodeEncoderViewController)
public:
    KXQRCodeEncoderViewController() : PlaceholderScreen("会员二维码") {}
    bool showBottom = false;
};
