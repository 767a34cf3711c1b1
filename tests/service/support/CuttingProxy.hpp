#pragma once
// A TCP relay on 127.0.0.1 between the client and the service that fails a connection where a
// test wants it: it holds back the rest of what the client sends after so many bytes, or closes
// connections at both ends as soon as the service's answer begins instead of relaying it. It
// reads neither HTTP nor TLS, so a connection's cut is told by bytes alone; one thread relays
// every connection.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>

namespace servicetest {

class CuttingProxy {
public:
    // Throws std::system_error when it cannot listen.
    explicit CuttingProxy(int upstreamPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    int port() const { return port_; }
    // Connections accepted from now on go to this port.
    void retarget(int upstreamPort);
    // After `bytes` more from the clients, all counted together, what they send is held back
    // and their connections are read no more.
    void holdAfter(std::size_t bytes);
    // Every answer from now on is dropped as it begins, and its connection closed.
    void dropAnswers();
    // Everything relayed again on the connections to come.
    void relayAll();

    bool holding() const { return holding_; }
    std::size_t answersDropped() const { return answersDropped_; }
    std::size_t relayedToClients() const { return relayedToClients_; }

private:
    struct Link;

    void run();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::mutex mutex_;  // guards the settings below, read by the relay's thread
    int upstreamPort_ = 0;
    std::optional<std::size_t> budget_;
    bool dropping_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> holding_{false};
    std::atomic<std::size_t> answersDropped_{0};
    std::atomic<std::size_t> relayedToClients_{0};
    std::thread thread_;
};

}  // namespace servicetest
