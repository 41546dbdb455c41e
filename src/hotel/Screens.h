#pragma once

// Registers the hotel screens that lower features open by name (kit/ScreenNames.h).
void registerHotelScreens();
