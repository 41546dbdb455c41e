#include "member/KXTelNumberInfo.h"

namespace {
constexpr const char* kKinds[] = {"手机", "工作", "住宅", "传真", "其他"};
constexpr const char* kLabels[] = {"CELL", "WORK", "HOME", "FAX", "OTHER"};
}  // namespace

void KXTelNumberInfo::setType(int64_t type) {
    if (type == type_) return;
    type_ = type;
    desc_.reset();
}

std::string KXTelNumberInfo::descOf(int64_t type) { return type >= 1 && type <= 5 ? kKinds[type - 1] : ""; }

const std::string& KXTelNumberInfo::desc() const {
    if (!desc_) desc_ = descOf(type_);
    return *desc_;
}

std::string KXTelNumberInfo::vCardLabel() const { return type_ >= 1 && type_ <= 5 ? kLabels[type_ - 1] : ""; }
