#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCICarInfoFillType.h"

// The driving-area and named-driver answers of the quote screen.
class KXCIAreaAndDriverInfo {
public:
    static std::shared_ptr<KXCIAreaAndDriverInfo> create() { return std::make_shared<KXCIAreaAndDriverInfo>(); }
    bool runAreaFlag = false;     // the server asks for a driving area
    bool driverFlag = false;      // the server asks whether a named driver is wanted
    bool isAssignDriver = false;  // the member wants one
    std::shared_ptr<KXCICarInfoFillType> runAreaInfo;
    std::optional<std::string> driverName, driverNum, drivateDate;

    // What is missing before a calculation may go, or nothing.
    std::optional<std::string> checkError() const;
};
