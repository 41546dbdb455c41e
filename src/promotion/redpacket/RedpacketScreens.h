#pragma once

// Registers the red-packet screens that other features open by name.
void registerRedpacketScreens();
