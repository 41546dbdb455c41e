#pragma once
#include "shell/KXPlaceholderScreen.h"

// The member QR code page.
class KXQRCodeEncoderViewController : public KXPlaceholderScreen {
    FND_CREATE(KXQRCodeEncoderViewController)
public:
    KXQRCodeEncoderViewController() : KXPlaceholderScreen("会员二维码") {}
    bool showBottom = false;
};
