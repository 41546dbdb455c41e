#pragma once

// Registers the flower shop's screens that lower features open by name (kit/ScreenNames.h).
void registerFlowerScreens();
