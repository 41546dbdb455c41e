#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/hotel/HotelOrderRecords.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

constexpr const char* kHotelBusiness = "03";

std::string hotelStatusTextOf(int status) {
    switch (status) {
        case -99:
            return "已删除";
        case -1:
            return "下单失败";
        case 0:
        case 1:
            return "待处理";
        case 2:
            return "确认中";
        case 4:
            return "已确认";
        case 8:
            return "已取消";
        case 16:
            return "已成功";
        case 32:
            return "待付款";
        case 64:
            return "已付款";
        default:
            return "处理中";
    }
}

// Fills the member's history (and the employees' for an enterprise account) on first use.
void seedHotelFor(const Context& ctx, TravelOrderBook& book) {
    std::string nick = ctx.member ? ctx.member->value("nickName", std::string()) : std::string();
    seedHotelOrders(ctx.server, book, ctx.userId, nick, 26);
    for (const auto& [id, name] : hotelEmployeesOf(ctx)) seedHotelOrders(ctx.server, book, id, name, 4);
}

bool hotelIsEmployee(const Context& ctx, const std::string& id) {
    auto staff = hotelEmployeesOf(ctx);
    return std::any_of(staff.begin(), staff.end(), [&](const auto& e) { return e.first == id; });
}

// Whom "userId" names: the signed-in member, or an employee of the signed-in enterprise account;
// nothing for anyone else.
std::optional<std::string> hotelActingMember(const Context& ctx) {
    std::string named = ctx.field("userId");
    if (named.empty() || named == ctx.userId) return ctx.userId;
    if (hotelIsEmployee(ctx, named)) return named;
    return std::nullopt;
}

// The order shown as the gateway sends it: its status as it stands now, and while it awaits payment
// the amount to pay is the total less what was already paid towards it.
Json hotelShownOrder(Server& server, const Json& order, bool employeeOrder) {
    Json o = order;
    int status = hotelOrderStatus(server, order);
    o["status"] = std::to_string(status);
    if (status == 32)
        if (auto p = server.ledger().find(cashier::kHotel, order.value("orderId", std::string()));
            p && p->status == PayStatus::Unpaid) {
            o["orderPayAmount"] = centsText(p->dueCents());
            o["orderCash"] = centsText(p->dueCents());
        }
    o["orderStatusDesc"] = hotelStatusTextOf(status);
    o["orderType"] = employeeOrder ? "1" : "0";
    o.erase("createTimestamp");
    o.erase("deleted");
    o.erase("cancelReason");
    return o;
}

// The member's order with the id, not deleted; nothing when there is none.
std::optional<Json> hotelOrderOf(TravelOrderBook& book, const std::string& whose, const std::string& orderId) {
    if (orderId.empty()) return std::nullopt;
    auto o = book.order(TravelKind::Hotel, whose, orderId);
    if (o && o->value("deleted", false)) return std::nullopt;
    return o;
}

}  // namespace

void registerHotelOrderRoutes(Server& server) {
    server.ledger().onPaid(cashier::kHotel, [&server](const PayableOrder& paid) {
        if (!moveHotelOrderOn(server, paid.memberId, paid.orderId)) throw paidOrderUnknown();
    });
    // A prepaid booking is paid within 30 minutes or closed, as its rate says; the order reads
    // closed, and its rooms free, from the ledger alone.
    server.ledger().closeUnpaidAfter(cashier::kHotel,
                                     static_cast<double>(server.limit("hotelUnpaidCloseMinutes", 30)) * 60);

    // A page of the member's hotel orders, newest first; an enterprise account's list holds its
    // employees' orders too, and with employeeId only that employee's.
    server.routeForBusiness(
        "POST", "/order/orderList.action", kHotelBusiness,
        [](const Context& ctx) -> Reply {
            auto whose = hotelActingMember(ctx);
            if (!whose) return Context::fail("300", "用户信息不一致");
            // An employee named as the user reads that employee's orders.
            std::string employee =
                ctx.field("employeeId").empty() && *whose != ctx.userId ? *whose : ctx.field("employeeId");
            bool enterprise = ctx.field("isEnterprise") == "1";
            if ((enterprise || !employee.empty()) && (!ctx.member || ctx.member->value("userType", "") != "2"))
                return Context::fail("300", "您不是企业账户");
            if (!employee.empty() && !hotelIsEmployee(ctx, employee))
                return Context::fail("300", "无权查看该员工的订单");
            long pageNo = std::max(1L, std::atol(ctx.field("pageNo").c_str()));
            long pageSize = std::atol(ctx.field("pageSize").c_str());
            if (pageSize < 1 || pageSize > 50) pageSize = 10;
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedHotelFor(ctx, book);
                std::vector<std::pair<std::string, bool>> whose;  // member, an employee's orders
                if (!employee.empty()) {
                    whose.emplace_back(employee, true);
                } else {
                    whose.emplace_back(ctx.userId, false);
                    if (enterprise)
                        for (const auto& e : hotelEmployeesOf(ctx)) whose.emplace_back(e.first, true);
                }
                Json list = Json::array();
                for (const auto& row : book.page(TravelKind::Hotel, whose, pageNo, pageSize))
                    list.push_back(hotelShownOrder(ctx.server, row.order, row.employeeOrder));
                return Context::ok(list);
            });
        },
        RouteOptions::memberOnly());

    // One order in full: the member's own, or an employee's for the enterprise account.
    server.routeForBusiness(
        "POST", "/order/getOrderDetail.action", kHotelBusiness,
        [](const Context& ctx) -> Reply {
            auto whose = hotelActingMember(ctx);
            if (!whose) return Context::fail("300", "用户信息不一致");
            std::string employee =
                ctx.field("employeeId").empty() && *whose != ctx.userId ? *whose : ctx.field("employeeId");
            if (!employee.empty() && !hotelIsEmployee(ctx, employee)) return Context::fail("300", "订单不存在");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedHotelFor(ctx, book);
                auto order = hotelOrderOf(book, employee.empty() ? ctx.userId : employee, ctx.field("orderId"));
                // An order only the payment server knows is answered from there.
                if (!order)
                    return employee.empty() ? Reply(travelOrderDetail(ctx)) : Reply(Context::fail("300", "订单不存在"));
                return Context::ok(hotelShownOrder(ctx.server, *order, !employee.empty()));
            });
        },
        RouteOptions::memberOnly());

    // A cancel of an open order; one awaiting payment is closed for payment first and gives back
    // what was already taken towards it.
    server.routeForBusiness(
        "POST", "/order/cancelOrder.action", kHotelBusiness,
        [](const Context& ctx) -> Reply {
            auto whose = hotelActingMember(ctx);
            if (!whose) return Context::fail("300", "用户信息不一致");
            if (ctx.field("reasonContent").empty()) return Context::fail("300", "请选择取消原因");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedHotelFor(ctx, book);
                auto order = hotelOrderOf(book, *whose, ctx.field("orderId"));
                if (!order) return Context::fail("300", "订单不存在");
                int status = hotelOrderStatus(ctx.server, *order);
                bool open = status == 0 || status == 1 || status == 2 || status == 4 || status == 32;
                if (!open) return Context::fail("300", "订单当前状态不能取消");
                if (status == 32) {
                    // The ledger gives what was paid back to the member who paid it.
                    auto closed =
                        ctx.server.ledger().cancel(cashier::kHotel, order->value("orderId", std::string()), "");
                    if (!closed) return Context::fail("300", "订单当前状态不能取消");
                }
                (*order)["status"] = "8";
                (*order)["cancelReason"] = ctx.field("reasonContent");
                book.put(TravelKind::Hotel, *whose, *order);
                Json reply = Context::ok(Json());
                reply["result"] = hotelShownOrder(ctx.server, *order, *whose != ctx.userId);
                return reply;
            });
        },
        RouteOptions::memberOnly());

    // Only a closed order leaves the list; one awaiting payment is closed for payment first.
    server.routeForBusiness(
        "POST", "/order/deleteOrder.action", kHotelBusiness,
        [](const Context& ctx) -> Reply {
            auto whose = hotelActingMember(ctx);
            if (!whose) return Context::fail("300", "用户信息不一致");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedHotelFor(ctx, book);
                auto order = hotelOrderOf(book, *whose, ctx.field("orderId"));
                if (!order) return Context::fail("300", "订单不存在");
                int status = hotelOrderStatus(ctx.server, *order);
                bool closed = status == -1 || status == 8 || status == 16 || status == 64 || status == 32;
                if (!closed) return Context::fail("300", "订单当前状态不能删除");
                if (status == 32) {
                    auto shut = ctx.server.ledger().cancel(cashier::kHotel, order->value("orderId", std::string()), "");
                    if (!shut) return Context::fail("300", "订单当前状态不能删除");
                    (*order)["status"] = "8";
                }
                (*order)["deleted"] = true;
                book.put(TravelKind::Hotel, *whose, *order);
                return Context::ok(Json());
            });
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
