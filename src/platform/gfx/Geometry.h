#pragma once
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Transform3D.h"
