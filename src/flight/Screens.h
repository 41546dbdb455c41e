#pragma once

// Registers the flight screens that lower features open by name (kit/ScreenNames.h).
void registerFlightScreens();

// Forgets what the flight screens keep of the member who signs out (the last contact phone), so
// the next member's forms start from their own record.
void forgetFlightMember();
