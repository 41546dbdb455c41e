#pragma once

// Registers the promotion screens that lower features open by name (kit/ScreenNames.h).
void registerPromotionScreens();
