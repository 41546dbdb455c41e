#pragma once

// Registers the insurance screens that lower features open by name (kit/ScreenNames.h).
void registerInsuranceScreens();
