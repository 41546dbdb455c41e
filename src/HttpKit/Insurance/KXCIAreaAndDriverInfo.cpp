/*
 * Finds the first gap in the area or driver answers and gives the prompt for it; when an area is
 * asked for, it alone decides and the driver is not checked.
 */
#include "HttpKit/Insurance/KXCIAreaAndDriverInfo.h"

#include "platform/foundation/Value.h"

std::optional<std::string> KXCIAreaAndDriverInfo::checkError() const {
    if (runAreaFlag) {
        if (!runAreaInfo) return std::string("请指定驾驶区域");
        return std::nullopt;
    }
    if (!driverFlag || !isAssignDriver) return std::nullopt;
    if (!fnd::hasLength(driverName)) return std::string("请输入驾驶员");
    if (!fnd::hasLength(drivateDate)) return std::string("请选择初次领证时间");
    if (!fnd::hasLength(driverNum)) return std::string("请输入驾驶证号");
    return std::nullopt;
}
