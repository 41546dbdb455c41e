#pragma once

namespace testing {

// Connects the payment stand-ins to the world around the app, as a phone would: an outside
// app returns through the application's URL handling, and what the member pays is settled
// with the payment processor at the addresses of the settings "walletPayProcessorURL",
// "bankCardPayProcessorURL" and "wechatPayProcessorURL" (the sandbox's in development).
void connectPaymentServices();
// Undoes it (the stand-ins keep their chosen answers).
void disconnectPaymentServices();

}  // namespace testing
