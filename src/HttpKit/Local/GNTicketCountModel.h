#pragma once
#include <cstdint>

// The tickets chosen on one ticket row: whole counts from 0 to 100.
struct GNTicketCountModel {
    int64_t countAdilt = 0;
    int64_t countChild = 0;
};
