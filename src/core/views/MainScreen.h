#pragma once
#include "platform/gfx/Rect.h"

// The main screen as views lay themselves out: the key window's size and
// scale (320 x 568 at scale 2 before a window exists).
gfx::Rect mainScreenBounds();
double mainScreenScale();
