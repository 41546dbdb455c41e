#pragma once

// Registers the taxi screens that lower features open by name (kit/ScreenNames.h).
void registerTaxiScreens();
