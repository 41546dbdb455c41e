#pragma once

// Registers the flight screens that lower features open by name (kit/ScreenNames.h).
void registerFlightScreens();
