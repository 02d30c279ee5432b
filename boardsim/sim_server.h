// The simulated board's network face: listens on an IPv4 address and port and serves each
// connection one request at a time, one reply per request, in order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "boardsim/sim_board.h"

namespace vantor::boardsim {

// Misbehaviour of the server itself, for tests.
struct ServerFaults {
  // The next n accepts of a waiting connection fail as when the process is out of
  // descriptors (EMFILE); the connection keeps waiting meanwhile.
  int acceptErrors = 0;
  // The next n connections get no serving thread, as when the system cannot start one.
  int threadStartFailures = 0;
};

// Pause after an accept error (out of descriptors, say) before the next attempt.
inline constexpr int kAcceptBackoffMs = 50;
// How long a connection may leave a request unfinished: a peer that sent part of a request
// and then nothing is closed after this, so that it does not hold a serving thread for ever.
// A connection between requests may stay silent as long as it likes.
inline constexpr int kDefaultPartialRequestTimeoutMs = 10000;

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
  void SetFaults(const ServerFaults& faults);
  // The time-out of an unfinished request (ms, above 0); it applies to the bytes read from then.
  void SetPartialRequestTimeout(int ms);

 private:
  // Serves the listener until Stop: an accept error costs a pause, not the board.
  void AcceptLoop(int listener);
  void StartWorker(int connection);
  bool TakeInjectedAcceptError(int* error);
  int AcceptOne(int listener, int* error);
  // Waits up to `ms`; returns early when Stop is called.
  void WaitUnlessStopped(int ms);
  void Serve(int connection, std::atomic<bool>& done);

  SimBoard& board_;
  std::string address_;
  std::uint16_t port_;
  int listener_ = -1;  // written only by Start, and by Stop once the accept loop has ended
  std::atomic<bool> running_{false};
  std::atomic<int> partialRequestTimeoutMs_{kDefaultPartialRequestTimeoutMs};
  std::mutex stopMutex_;
  std::condition_variable stopped_;
  std::thread acceptThread_;
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void ReapFinishedWorkers();

  std::mutex connectionsMutex_;
  std::list<Worker> workers_;
  std::list<int> connections_;
  ServerFaults faults_;  // guarded by connectionsMutex_
};

}  // namespace vantor::boardsim
