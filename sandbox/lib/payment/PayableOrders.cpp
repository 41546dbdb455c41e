#include "sandbox/lib/payment/PayableOrders.h"

#include "sandbox/lib/Signing.h"

#include <cstdio>

namespace sandbox {

void PayableOrders::add(PayableOrder order, PaidHook onPaid) {
    std::lock_guard lock(mu_);
    order.paidCents = 0;
    std::string id = order.orderId;
    orders_[id] = Entry{std::move(order), std::move(onPaid)};
}

std::optional<PayableOrder> PayableOrders::find(const std::string& orderId) const {
    std::lock_guard lock(mu_);
    auto it = orders_.find(orderId);
    if (it == orders_.end()) return std::nullopt;
    return it->second.order;
}

std::optional<PayableOrder> PayableOrders::findByCode(const std::string& orderCode) const {
    std::lock_guard lock(mu_);
    for (const auto& [id, e] : orders_)
        if (e.order.orderCode == orderCode) return e.order;
    return std::nullopt;
}

std::vector<PayableOrder> PayableOrders::all() const {
    std::lock_guard lock(mu_);
    std::vector<PayableOrder> out;
    for (const auto& [id, e] : orders_) out.push_back(e.order);
    return out;
}

PayableOrders::PaidHook PayableOrders::paidIfDue(Entry& e) {
    if (e.order.status != PayStatus::Unpaid || e.order.dueCents() > 0) return {};
    e.order.status = PayStatus::Paid;
    for (auto& [code, t] : trades_)
        if (t.orderId == e.order.orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    return e.onPaid;
}

bool PayableOrders::close(const std::string& orderId) {
    std::lock_guard lock(mu_);
    auto it = orders_.find(orderId);
    if (it == orders_.end() || it->second.order.status != PayStatus::Unpaid) return false;
    it->second.order.status = PayStatus::Closed;
    for (auto& [code, t] : trades_)
        if (t.orderId == orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    return true;
}

bool PayableOrders::setStatus(const std::string& orderId, PayStatus status) {
    PaidHook hook;
    PayableOrder order;
    {
        std::lock_guard lock(mu_);
        auto it = orders_.find(orderId);
        if (it == orders_.end()) return false;
        if (status == PayStatus::Paid && it->second.order.status == PayStatus::Unpaid) {
            it->second.order.paidCents = it->second.order.amountCents;
            hook = paidIfDue(it->second);
        } else {
            it->second.order.status = status;
        }
        order = it->second.order;
    }
    if (hook) hook(order);
    return true;
}

bool PayableOrders::pay(const std::string& orderId, std::int64_t cents) {
    PaidHook hook;
    PayableOrder order;
    {
        std::lock_guard lock(mu_);
        auto it = orders_.find(orderId);
        if (it == orders_.end()) return false;
        auto& o = it->second.order;
        if (o.status != PayStatus::Unpaid || cents < 0 || cents > o.dueCents()) return false;
        o.paidCents += cents;
        hook = paidIfDue(it->second);
        order = o;
    }
    if (hook) hook(order);
    return true;
}

PayTrade PayableOrders::openTrade(const std::string& orderId, const std::string& channelCode, std::int64_t cashCents) {
    std::lock_guard lock(mu_);
    for (auto& [code, t] : trades_)
        if (t.orderId == orderId && t.state == PayTrade::State::Open) t.state = PayTrade::State::Closed;
    char code[48];
    std::snprintf(code, sizeof code, "PT%08llu%s", static_cast<unsigned long long>(nextTrade_++), randomHex(3).c_str());
    PayTrade t;
    t.tradeItemCode = code;
    t.orderId = orderId;
    t.channelCode = channelCode;
    t.prepayNo = randomHex(10);
    t.cashCents = cashCents;
    trades_[t.tradeItemCode] = t;
    return t;
}

std::optional<PayTrade> PayableOrders::trade(const std::string& tradeItemCode) const {
    std::lock_guard lock(mu_);
    auto it = trades_.find(tradeItemCode);
    if (it == trades_.end()) return std::nullopt;
    return it->second;
}

std::optional<PayTrade> PayableOrders::tradeByPrepayNo(const std::string& prepayNo) const {
    std::lock_guard lock(mu_);
    for (const auto& [code, t] : trades_)
        if (t.prepayNo == prepayNo) return t;
    return std::nullopt;
}

std::string PayableOrders::settle(const std::string& tradeItemCode) {
    PaidHook hook;
    PayableOrder order;
    {
        std::lock_guard lock(mu_);
        auto t = trades_.find(tradeItemCode);
        if (t == trades_.end()) return "交易不存在";
        if (t->second.state == PayTrade::State::Paid) return "该交易已支付";
        if (t->second.state == PayTrade::State::Closed) return "交易已关闭";
        auto o = orders_.find(t->second.orderId);
        if (o == orders_.end()) return "订单不存在";
        auto& ord = o->second.order;
        if (ord.status == PayStatus::Paid) return "订单已支付";
        if (ord.status == PayStatus::Closed) return "订单已关闭";
        if (t->second.cashCents != ord.dueCents()) return "交易金额与订单不符";
        t->second.state = PayTrade::State::Paid;
        ord.paidCents += t->second.cashCents;
        hook = paidIfDue(o->second);
        order = ord;
    }
    if (hook) hook(order);
    return {};
}

}  // namespace sandbox
