#pragma once

// Registers the taxi screens other features open by name ("KXCallTaxiViewController",
// "KXTaxiOrderListViewController").
void registerTaxiScreens();
