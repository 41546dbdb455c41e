/*
 * Supplies the base cell with an arrangement of seven buttons and five lines worked out from the
 * cell's size, then names the buttons for tests.
 */
#include "mall/home/KXMallHomeBrandTileCell.h"

#include <string>

#include "platform/ui/Button.h"

KXMallHomeBrandTileCell::KXMallHomeBrandTileCell()
    : PictureTileCell("brandTile", 7, [](double w, double h) {
          Arrangement a;
          double t = h / 3;
          // At 320 by 180, t is 60: the tall button is 128 wide, and the small ones are 95 wide at
          // x 129 and 225. The bottom row is one point shorter, ending at 179, above the line at
          // 179.5.
          a.buttons = {{0, 0, 0.4 * w, h - 1},
                       {0.4 * w + 1, 0, 0.3 * w - 1, t - 1},
                       {0.7 * w + 1, 0, 0.3 * w - 1, t - 1},
                       {0.4 * w + 1, t + 1, 0.3 * w - 1, t - 1},
                       {0.7 * w + 1, t + 1, 0.3 * w - 1, t - 1},
                       {0.4 * w + 1, 2 * t + 1, 0.3 * w - 1, t - 2},
                       {0.7 * w + 1, 2 * t + 1, 0.3 * w - 1, t - 2}};
          a.lines = {{0.4 * w, 0, 0.5, h},
                     {0.7 * w, 0, 0.5, h},
                     {0.4 * w, t, 0.6 * w, 0.5},
                     {0.4 * w, 2 * t, 0.6 * w, 0.5},
                     {0, h - 0.5, w, 0.5}};
          return a;
      }) {
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->testId = "mallhome.brand-" + std::to_string(i + 1);
}
