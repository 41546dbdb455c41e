#pragma once

// Defines the taxi views' interface files ("KXTaxiAlertView", "KXTaxiResponseInfoView",
// "KXTaxiPriceView") once; the views' makers call it before loading one.
void defineTaxiInterfaceFiles();
