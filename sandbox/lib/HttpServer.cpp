/*
 * Runs each accepted connection on its worker from the first request to the close, and limits how
 * many connections of one client wait idle. process_and_close_socket alternates between
 * waitForRequest and httplib's process_request, both working on one SocketStream whose buffer
 * carries over between requests. While waiting, a connection is listed under its client's address
 * by goIdle and taken off by leaveIdle. The lists, their count and the stopping flag are shared by
 * the workers under mu_, while wake_ interrupts their polls when the server stops.
 */
#include "sandbox/lib/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace sandbox {

namespace {

void addressOf(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

// Polls one socket for `events`, at most `timeoutMs`, again after a signal.
bool pollFor(int sock, short events, int timeoutMs) {
    // A signal must not lengthen the wait, so the time left is worked out again from a fixed
    // deadline: interrupted after 300 ms of 1000, the next poll gets about 700.
    pollfd p{sock, events, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
        // Held at zero or above, since poll takes a negative timeout as no limit at all.
        timeoutMs = static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                   .count()));
    }
}

int millis(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

// One connection's bytes, read ahead in blocks (httplib reads a request's head a byte at a time).
class SocketStream final : public httplib::Stream {
public:
    SocketStream(int sock, int readTimeoutMs, int writeTimeoutMs)
        : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

    bool buffered() const { return at_ < end_; }

    bool is_readable() const override { return buffered() || pollFor(sock_, POLLIN, readTimeoutMs_); }
    bool is_writable() const override { return pollFor(sock_, POLLOUT, writeTimeoutMs_); }

    // Hands out buffered bytes first and may return fewer than asked: with 10 bytes left, a read
    // of 100 gets those 10 without touching the socket. A timeout gives -1 and the peer's end of
    // stream gives 0.
    ssize_t read(char* ptr, size_t size) override {
        if (!buffered()) {
            if (!pollFor(sock_, POLLIN, readTimeoutMs_)) return -1;
            // A large read goes straight to the caller.
            if (size >= buffer_.size()) return receive(ptr, size);
            // at_ and end_ are untouched when this fails, so the buffer still counts as empty.
            ssize_t n = receive(buffer_.data(), buffer_.size());
            if (n <= 0) return n;
            at_ = 0;
            end_ = static_cast<size_t>(n);
        }
        size_t n = std::min(size, end_ - at_);
        std::memcpy(ptr, buffer_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    // May send less than size; the count returned tells the caller how much went out. MSG_NOSIGNAL
    // makes a closed peer an error here instead of a SIGPIPE, which would by default end the
    // process.
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        for (;;) {
            ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) addressOf(addr, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    ssize_t receive(char* into, size_t size) {
        for (;;) {
            ssize_t n = ::recv(sock_, into, size, 0);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    int sock_;
    int readTimeoutMs_, writeTimeoutMs_;
    std::array<char, 4096> buffer_{};
    size_t at_ = 0, end_ = 0;
};

}  // namespace

struct HttpServer::Connection {
    int sock;
    std::string client;
    SocketStream stream;
    // Where it stands in its client's list while waiting for a request.
    IdleList::iterator place;
    // True exactly while the connection is in its client's list, and so while place may be used;
    // changed under mu_.
    bool waiting = false;
    // Atomic because another connection's worker sets it while this one's reads it without the
    // lock. It is also set when the server is already stopping.
    std::atomic<bool> closedForAnother{false};
};

// The limit is at least 1, so a connection that has just joined a list is never the one goIdle
// removes from it.
HttpServer::HttpServer(std::size_t maxIdlePerClient)
    : maxIdlePerClient_(std::max<std::size_t>(1, maxIdlePerClient)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

HttpServer::~HttpServer() {
    if (wake_ >= 0) ::close(wake_);
}

void HttpServer::stopServing() {
    {
        // Set before the wake, so a connection going idle later sees the flag and does not begin
        // to wait.
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    // Never read: it stays readable, so every poll on it returns from now on.
    std::uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
    stop();
}

std::size_t HttpServer::idleConnections() {
    std::lock_guard lock(mu_);
    return idleCount_;
}

void HttpServer::goIdle(Connection& c) {
    std::lock_guard lock(mu_);
    if (stopping_) {
        c.closedForAnother = true;
        return;
    }
    auto& list = idle_[c.client];
    // The iterator is kept so that leaveIdle can erase from the middle of the list without a
    // search; other insertions and removals leave it valid.
    c.place = list.insert(list.end(), &c);
    c.waiting = true;
    ++idleCount_;
    // The client's longest waiting connection gives way. Its worker still owns the socket (it
    // leaves the list under this lock before closing it), so the shutdown reaches that one socket.
    while (list.size() > maxIdlePerClient_) {
        // With a limit of 2 and A, then B waiting, C joining takes A off the front and leaves B
        // and C.
        Connection* oldest = list.front();
        list.pop_front();
        --idleCount_;
        oldest->waiting = false;
        oldest->closedForAnother = true;
        ::shutdown(oldest->sock, SHUT_RDWR);
    }
}

void HttpServer::leaveIdle(Connection& c) {
    std::lock_guard lock(mu_);
    // A connection that gave way was already removed and uncounted by goIdle, and its iterator no
    // longer points into the list.
    if (!c.waiting) return;
    auto it = idle_.find(c.client);
    it->second.erase(c.place);
    if (it->second.empty()) idle_.erase(it);
    c.waiting = false;
    --idleCount_;
}

bool HttpServer::waitForRequest(Connection& c) {
    // Bytes read ahead with the previous request are no longer in the socket, so a poll would not
    // report them and the next request could sit unanswered until the timeout.
    if (c.stream.buffered()) return true;
    goIdle(c);
    std::array<pollfd, 2> fds{pollfd{c.sock, POLLIN, 0}, pollfd{wake_, POLLIN, 0}};
    int timeoutMs = millis(keep_alive_timeout_sec_, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int r = 0;
    while (!c.closedForAnother) {
        // Without an eventfd just the socket is polled, and the second entry's revents keeps its
        // initial 0.
        r = ::poll(fds.data(), wake_ >= 0 ? 2 : 1, timeoutMs);
        if (r >= 0 || errno != EINTR) break;
        timeoutMs = static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                   .count()));
    }
    // Comes before every return below, so nobody else can reach c or shut its socket down once the
    // wait is over. The flag is read after it for the same reason: it can no longer change.
    leaveIdle(c);
    if (c.closedForAnother || r <= 0 || fds[1].revents != 0) return false;
    // POLLIN is also set when the peer has closed; process_request then finds no request to read
    // and the loop ends.
    return svr_sock_ != INVALID_SOCKET && (fds[0].revents & POLLIN) != 0;
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    Connection c{sock,
                 {},
                 SocketStream(sock, millis(read_timeout_sec_, read_timeout_usec_),
                              millis(write_timeout_sec_, write_timeout_usec_)),
                 {}};
    int port = 0;
    // The port is dropped, so all connections from one address share a list and its limit.
    c.stream.get_remote_ip_and_port(c.client, port);
    bool ret = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!waitForRequest(c)) break;
        bool closed = false;
        // At the last permitted request, left == 1 tells httplib to close the connection after the
        // reply.
        ret = process_request(c.stream, left == 1, closed, nullptr);
        if (!ret || closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ret;
}

}  // namespace sandbox
