#pragma once
#include <memory>

#include "HttpKit/User/KXAddressInfo.h"

// Told by the address book which address the member picked.
class DeliverAdreeDelegate {
public:
    virtual ~DeliverAdreeDelegate() = default;
    virtual void getAdress(const std::shared_ptr<KXAddressInfo>& info) = 0;
};
