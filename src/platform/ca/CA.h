#pragma once
// Everything of the layer layer.
#include "platform/ca/Animation.h"
#include "platform/ca/GradientLayer.h"
#include "platform/ca/Layer.h"
#include "platform/ca/Render.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/ca/TextLayer.h"
#include "platform/ca/Transaction.h"
