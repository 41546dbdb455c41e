#pragma once

// Registers the traveller list under its screen name (kit/ScreenNames.h) for the account page.
void registerTravellerScreens();
