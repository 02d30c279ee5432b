// The simulated board's network face: listens on an IPv4 address and port and serves each
// connection one request at a time, one reply per request, in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "boardsim/sim_board.h"

namespace vantor::boardsim {

class SimServer {
 public:
  SimServer(SimBoard& board, std::string address, std::uint16_t port);
  ~SimServer();
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  // Binds and starts serving on a background thread. False (with the reason) when the address
  // cannot be bound, for example because another board already serves there.
  bool Start(std::string* error = nullptr);
  // Closes the listener and every connection, and waits for the serving threads.
  void Stop();

  const std::string& address() const { return address_; }
  std::uint16_t port() const { return port_; }
  int connectionsOpen();

 private:
  void AcceptLoop();
  void Serve(int connection, std::atomic<bool>& done);

  SimBoard& board_;
  std::string address_;
  std::uint16_t port_;
  int listener_ = -1;
  std::atomic<bool> running_{false};
  std::thread acceptThread_;
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void ReapFinishedWorkers();

  std::mutex connectionsMutex_;
  std::list<Worker> workers_;
  std::list<int> connections_;
};

}  // namespace vantor::boardsim
