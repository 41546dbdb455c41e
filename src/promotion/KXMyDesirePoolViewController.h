#pragma once
// The wish list lives with the rest of the wish pool.
#include "promotion/desire/KXMyDesirePoolViewController.h"
