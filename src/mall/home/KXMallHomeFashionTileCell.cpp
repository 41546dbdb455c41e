/*
 * Gives the base cell an arrangement for five pictures: one 0.4 of the width and nearly full
 * height, then two columns of 0.3 with two pictures each, with thin lines between them.
 */
#include "mall/home/KXMallHomeFashionTileCell.h"

KXMallHomeFashionTileCell::KXMallHomeFashionTileCell()
    : PictureTileCell("fashionTile", 5, [](double w, double h) {
          Arrangement a;
          a.buttons = {{0, 0, 0.4 * w, h - 1},
                       {0.4 * w + 1, 0, 0.3 * w - 1, 0.5 * h},
                       {0.7 * w + 1, 0, 0.3 * w, 0.5 * h},
                       {0.4 * w + 1, 0.5 * h, 0.3 * w - 1, 0.5 * h},
                       {0.7 * w + 1, 0.5 * h, 0.3 * w, 0.5 * h}};
          a.lines = {{0.4 * w, 0, 0.5, h}, {0.7 * w, 0, 0.5, h}, {0.4 * w, 0.5 * h, 0.6 * w, 0.5}, {0, h - 1, w, 0.5}};
          return a;
      }) {}
