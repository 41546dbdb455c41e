#pragma once
// The wish detail lives with the rest of the wish pool.
#include "promotion/desire/KXMyDesireDetailViewController.h"
