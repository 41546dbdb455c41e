#pragma once

// Registers the membership screens that lower features open by name (kit/ScreenNames.h).
void registerMembershipScreens();
