#pragma once
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/StateDatabase.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;

namespace sandbox {

// The travel orders the store keeps apart, each with its own numbers.
enum class TravelKind { Hotel, Flight };

// A cancelled, refunded or failed flight order frees its seats; a refunded ticket (256) still holds
// them, but no longer its traveller. Kept statuses ("512", ...).
inline const std::vector<std::string> kFlightSeatsFreed = {"512", "8192", "16"};
inline const std::vector<std::string> kFlightTravellerFreed = {"512", "256", "8192", "16"};

// The travel orders as one transaction of the store sees them. Only valid inside
// TravelOrderStore::change.
class TravelOrderBook {
public:
    // The member's orders of a kind as their records were written, oldest first (a deleted order
    // too: its record says so).
    std::vector<Json> orders(TravelKind kind, const std::string& memberId) const;
    // The member's order with the id, or with the code (a deleted one too); read by key.
    std::optional<Json> order(TravelKind kind, const std::string& memberId, const std::string& orderId) const;
    std::optional<Json> orderByCode(TravelKind kind, const std::string& memberId, const std::string& code) const;
    // Seats: the orders of a SKU (every member's) as the count needs them. Seats booked by the SKU's
    // orders whose kept status is none of kFlightSeatsFreed nor "1", and the records of its orders
    // kept as "1" that the ledger holds open (awaiting payment; the ledger tells if one ran out).
    struct SkuHolds {
        std::int64_t settledSeats = 0;
        std::vector<Json> awaiting;
    };
    SkuHolds flightSeats(const std::string& sku) const;
    // The same of every SKU whose id begins with `prefix` (a day's flights between two cities), by
    // SKU; one that holds nothing is left out.
    std::map<std::string, SkuHolds> flightSeatsUnder(const std::string& prefix) const;
    // The hotel orders of a rate plan (the SKU's part before '-') whose stay ends after `day`
    // ("yyyy-MM-dd"), oldest first.
    std::vector<Json> staysOfRate(const std::string& rate, const std::string& day) const;
    // The member's flight orders of one flight (its number and departure) that may still hold their
    // travellers, oldest first: not deleted, not kept with a status of kFlightTravellerFreed, and
    // when awaiting payment ("1"), held open by the ledger.
    std::vector<Json> flightOrdersOf(const std::string& memberId, const std::string& flightNo,
                                     const std::string& flightDate) const;
    // One page of an order list: the orders not deleted of each member named (with whether they are
    // an employee's), newest first by the record's "createTimestamp", in the order the members are
    // named and then written among orders of one moment.
    struct Listed {
        Json order;
        bool employeeOrder;
    };
    std::vector<Listed> page(TravelKind kind, const std::vector<std::pair<std::string, bool>>& members, long pageNo,
                             long pageSize) const;
    // Writes the order's record (by its "orderId"): a new one goes last, a known one keeps its place.
    void put(TravelKind kind, const std::string& memberId, const Json& order);
    // The next order number of a kind (1, 2, ...), never handed out twice by any server over the file.
    std::int64_t takeNumber(TravelKind kind);
    // Marks the member's history of a kind as made; false when it already was.
    bool markSeeded(TravelKind kind, const std::string& memberId);

private:
    friend class TravelOrderStore;
    TravelOrderBook(sqlite3* db, std::string base, std::atomic<std::uint64_t>& writes)
        : db_(db), base_(std::move(base)), writes_(writes) {}
    sqlite3* db_;
    std::string base_;                    // the server's root the records' addresses are served on
    std::atomic<std::uint64_t>& writes_;  // the store's
};

// The hotel and flight orders of the sandbox, in a SQLite file of the state folder (in memory
// without one), so a restart finds them as they were. Each record is a row, with the fields the
// counts, look-ups and lists ask by (SKU, status, code, flight, stay, time) in indexed columns beside
// it: a request reads the rows it needs, however long the history. Every read and change runs in one
// write transaction. Safe to use from any thread.
class TravelOrderStore {
public:
    // In the sandbox's database, or a file of its own (empty: in memory). The records keep the
    // addresses on `base` (the server's root, asked at each change) as paths, and are read with them
    // made whole on it.
    explicit TravelOrderStore(StateHold state, std::function<std::string()> base = {});
    TravelOrderStore(const TravelOrderStore&) = delete;
    TravelOrderStore& operator=(const TravelOrderStore&) = delete;

    // Runs fn(book) in one transaction: kept when fn returns, undone when it throws. Called again
    // from inside fn (a payment's hook moving an order on), it joins the transaction under way.
    template <class F>
    auto change(F&& fn) -> std::invoke_result_t<F, TravelOrderBook&> {
        if (owner_.load() == std::this_thread::get_id()) {
            TravelOrderBook book(db_, base(), writes_);
            return fn(book);
        }
        std::lock_guard lock(mu_);
        // Made again after a rollback that undid their making (or an earlier file's upgrade).
        tables_.ready(true);
        struct Owner {
            std::atomic<std::thread::id>& id;
            explicit Owner(std::atomic<std::thread::id>& i) : id(i) { id = std::this_thread::get_id(); }
            ~Owner() { id = std::thread::id(); }
        } owner(owner_);
        // Immediate: the write lock is taken at the start, so two servers never read the same next number.
        StateTransaction tx(db_, "travel orders");
        TravelOrderBook book(db_, base(), writes_);
        if constexpr (std::is_void_v<std::invoke_result_t<F, TravelOrderBook&>>) {
            fn(book);
            tx.commit();
        } else {
            auto result = fn(book);
            tx.commit();
            return result;
        }
    }

    // Grows before any order is written, also one a rollback then undoes: what was read of the
    // orders at one count holds while the count does. Read without the lock.
    std::uint64_t writes() const { return writes_.load(); }

private:
    std::string base() const { return base_ ? base_() : std::string(); }

    StateHold state_;
    std::function<std::string()> base_;
    std::recursive_mutex& mu_;              // the database's
    std::atomic<std::thread::id> owner_{};  // the thread inside change, if any
    std::atomic<std::uint64_t> writes_{0};
    sqlite3* db_ = nullptr;
    TablesOnUse tables_;
};

}  // namespace sandbox
