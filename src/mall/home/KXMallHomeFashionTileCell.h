#pragma once
#include "mall/home/PictureTileCell.h"

// The fashion pictures: one tall and four small.
class KXMallHomeFashionTileCell : public PictureTileCell {
    FND_CREATE(KXMallHomeFashionTileCell)
public:
    KXMallHomeFashionTileCell();
};
