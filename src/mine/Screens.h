#pragma once

// Registers the mine tab's screens that lower features open by name (kit/ScreenNames.h).
void registerMineScreens();
