#pragma once
// The lucky-draw home lives with the rest of the lucky draw.
#include "promotion/lucky/KXLuckyHomeViewController.h"
