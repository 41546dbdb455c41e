#pragma once

// Registers the local services' screens that lower features open by name (kit/ScreenNames.h).
void registerLocalScreens();
