/*
 * Declares the activation reply that carries a member record, held through a shared_ptr.
 */
#pragma once
#include <memory>

#include "core/KXUserInfo.h"
#include "core/RWBaseResponse.h"

class KXActivateUserReponse : public RWBaseResponse {
public:
    FND_CREATE(KXActivateUserReponse)
    std::shared_ptr<KXUserInfo> info;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};
