#pragma once
#include <httplib.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sandbox {

// httplib's server with the sandbox's own connection loop. A connection holds a worker while it
// waits for its next request, so each client keeps at most `maxIdlePerClient` waiting connections:
// one more closes that client's connection idle the longest. Waiting is one poll (httplib's own loop
// wakes every 11 ms per connection, which hundreds of idle connections turn into a busy server),
// and stop() wakes every waiting connection at once.
class HttpServer final : public httplib::Server {
public:
    explicit HttpServer(std::size_t maxIdlePerClient);
    ~HttpServer() override;

    // Wakes the connections waiting for a request so that stopping does not wait out their
    // keep-alive; then stops as httplib does.
    void stopServing();

    // The connections now waiting for a request, of all clients.
    std::size_t idleConnections();

private:
    struct Connection;
    using IdleList = std::list<Connection*>;

    bool process_and_close_socket(socket_t sock) override;
    // Until the connection has a request to read (true) or is to close (false).
    bool waitForRequest(Connection& c);
    void goIdle(Connection& c);
    void leaveIdle(Connection& c);

    const std::size_t maxIdlePerClient_;
    int wake_ = -1;  // an eventfd, readable once stopping
    std::mutex mu_;
    bool stopping_ = false;
    // Per client address, its waiting connections, the longest waiting first.
    std::map<std::string, IdleList> idle_;
    std::size_t idleCount_ = 0;
};

}  // namespace sandbox
