#pragma once

// Registers the hotel screens other features open by name (the search page, the order list, the
// hotel detail).
void registerHotelScreens();
