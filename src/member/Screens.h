#pragma once

// Registers the member centre's screens that lower features open by name (kit/ScreenNames.h).
void registerMemberScreens();
