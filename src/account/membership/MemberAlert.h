#pragma once
#include <string>

// The membership forms' one-button alert: "提示", the message, "确定".
class MemberAlert {
public:
    static void show(const std::string& message);
    static constexpr const char* kNetworkMessage = "网络出现问题,请稍后再试";
};
