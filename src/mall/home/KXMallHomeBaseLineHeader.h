#pragma once
#include "platform/ui/CollectionViewCell.h"

// The thin line under a home block (its footer).
class KXMallHomeBaseLineHeader : public ui::CollectionViewCell {
    FND_CREATE(KXMallHomeBaseLineHeader)
public:
    KXMallHomeBaseLineHeader();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> line_;
};
