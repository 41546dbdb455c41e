#pragma once
#include <string>

#include "kit/PlaceholderScreen.h"
#include "platform/foundation/Value.h"

// The car-insurance recipient form; stands in, showing what the quote handed it, until its feature lands.
class KXCIRecipiViewController : public PlaceholderScreen {
    FND_CREATE(KXCIRecipiViewController)
public:
    KXCIRecipiViewController() : PlaceholderScreen("收件人信息") {}
    fnd::Value params = fnd::Value::object();

protected:
    std::string openedWith() const override;
};
