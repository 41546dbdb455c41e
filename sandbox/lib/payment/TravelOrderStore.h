#pragma once
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/StateDatabase.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;

namespace sandbox {

// The travel orders the store keeps apart, each with its own numbers.
enum class TravelKind { Hotel, Flight };

// The travel orders as one transaction of the store sees them. Only valid inside
// TravelOrderStore::change.
class TravelOrderBook {
public:
    // The member's orders of a kind as their records were written, oldest first (a deleted order
    // too: its record says so).
    std::vector<Json> orders(TravelKind kind, const std::string& memberId) const;
    // Every member's orders of a kind (member id, record), oldest first.
    std::vector<std::pair<std::string, Json>> everyOrder(TravelKind kind) const;
    // One page of an order list: the orders not deleted of each member named (with whether they are
    // an employee's), newest first by `createdAt`.
    struct Listed {
        Json order;
        bool employeeOrder;
    };
    std::vector<Listed> page(TravelKind kind, const std::vector<std::pair<std::string, bool>>& members,
                             const std::function<double(const Json&)>& createdAt, long pageNo, long pageSize) const;
    // Writes the order's record (by its "orderId"): a new one goes last, a known one keeps its place.
    void put(TravelKind kind, const std::string& memberId, const Json& order);
    // The next order number of a kind (1, 2, ...), never handed out twice by any server over the file.
    std::int64_t takeNumber(TravelKind kind);
    // Marks the member's history of a kind as made; false when it already was.
    bool markSeeded(TravelKind kind, const std::string& memberId);

private:
    friend class TravelOrderStore;
    explicit TravelOrderBook(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

// The hotel and flight orders of the sandbox, in a SQLite file of the state folder (in memory
// without one), so a restart or a second sandbox over the folder finds them as they were. Every
// read and change runs in one write transaction, which also orders servers sharing the file.
// Safe to use from any thread.
class TravelOrderStore {
public:
    // In the sandbox's database, or a file of its own (empty: in memory).
    explicit TravelOrderStore(StateHold state);
    TravelOrderStore(const TravelOrderStore&) = delete;
    TravelOrderStore& operator=(const TravelOrderStore&) = delete;

    // Runs fn(book) in one transaction: kept when fn returns, undone when it throws. Called again
    // from inside fn (a payment's hook moving an order on), it joins the transaction under way.
    template <class F>
    auto change(F&& fn) -> std::invoke_result_t<F, TravelOrderBook&> {
        if (owner_.load() == std::this_thread::get_id()) {
            TravelOrderBook book(db_);
            return fn(book);
        }
        std::lock_guard lock(mu_);
        struct Owner {
            std::atomic<std::thread::id>& id;
            explicit Owner(std::atomic<std::thread::id>& i) : id(i) { id = std::this_thread::get_id(); }
            ~Owner() { id = std::thread::id(); }
        } owner(owner_);
        // Immediate: the write lock is taken at the start, so two servers never read the same next number.
        StateTransaction tx(db_, "travel orders");
        TravelOrderBook book(db_);
        if constexpr (std::is_void_v<std::invoke_result_t<F, TravelOrderBook&>>) {
            fn(book);
            tx.commit();
        } else {
            auto result = fn(book);
            tx.commit();
            return result;
        }
    }

private:
    StateHold state_;
    std::recursive_mutex& mu_;              // the database's
    std::atomic<std::thread::id> owner_{};  // the thread inside change, if any
    sqlite3* db_ = nullptr;
};

}  // namespace sandbox
