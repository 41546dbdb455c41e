#pragma once

// Registers the partner shops' screens that lower features open by name (kit/ScreenNames.h).
void registerShopsScreens();
