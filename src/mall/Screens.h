#pragma once

// Registers the mall's screens that lower features open by name (kit/ScreenNames.h).
void registerMallScreens();
