/*
 * Looks up fixed Chinese interface texts in a table held in memory, with the key itself as the
 * fallback.
 */
#include "kit/Strings.h"

#include <map>

// The match is exact, including case: "cancel" gives "取消", while "Cancel" has no entry and comes
// back as "Cancel". An empty key gives an empty text. The result is a copy, so a caller may change
// it without touching the table.
std::string localizedString(const std::string& key) {
    // Built on the first call and kept for the life of the program; C++ makes this initialisation
    // happen once even when threads race to it, and the const table is just read afterwards. Keys
    // have to be spelled as callers pass them, so "hotel_Introduction" and "hotelChechOut" cannot
    // be respelled here alone. A key entered twice compiles, but the map keeps a single entry for
    // it.
    static const std::map<std::string, std::string> table = {{"cancel", "取消"},
                                                             {"done", "确定"},
                                                             {"delete", "删除"},
                                                             {"use_recv_sms", "用于接收短信"},
                                                             {"hotel_order_fill", "填写订单"},
                                                             {"help", "帮助"},
                                                             {"card_valid_date", "信用卡有效期"},
                                                             {"hotel", "酒店"},
                                                             {"hotel_list", "酒店列表"},
                                                             {"filter", "筛选"},
                                                             {"sort", "排序"},
                                                             {"check_map", "查看地图"},
                                                             {"hotel_detail", "酒店详情"},
                                                             {"reserve", "预订"},
                                                             {"hotel_info", "酒店信息"},
                                                             {"traffic_info", "交通信息"},
                                                             {"hotel_Introduction", "酒店介绍"},
                                                             {"hotel_user", "入住人"},
                                                             {"arrival_time", "最晚到店"},
                                                             {"special_request", "特殊要求"},
                                                             {"submit_order", "提交订单"},
                                                             {"guarantee", "担保"},
                                                             {"hotelCheckIn", "入住时间"},
                                                             {"hotelChechOut", "离店时间"},
                                                             {"hotel_placeholder1", "请选择入住人"},
                                                             {"contacts", "联系人"},
                                                             {"phone", "手机号码"},
                                                             {"name", "请输入姓名"},
                                                             {"bank_info", "发卡银行"},
                                                             {"select_bank_info", "选择发卡银行"},
                                                             {"order_detail_info", "订单详情"},
                                                             {"hotel_order_result", "提交成功"},
                                                             {"payment", "去支付"}};
    // find leaves the table unchanged on a miss, and the unknown key then appears on screen, where
    // a forgotten entry is easy to notice.
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}
