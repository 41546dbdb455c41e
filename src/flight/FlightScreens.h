#pragma once

// Registers the flight screens that other features open by name.
void registerFlightScreens();
