#pragma once
#include "mall/home/PictureTileCell.h"

// The brand street: one tall picture and six brand logos.
class KXMallHomeBrandTileCell : public PictureTileCell {
    FND_CREATE(KXMallHomeBrandTileCell)
public:
    KXMallHomeBrandTileCell();
};
