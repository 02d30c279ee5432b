#include "boardsim/sim_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace vantor::boardsim {
namespace {

void SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads exactly one request, joining pieces. False when the peer closed, the socket failed or
// the rest of a begun request did not arrive within `partialTimeoutMs`.
bool ReadRequest(int fd, std::uint8_t* request, int partialTimeoutMs) {
  int have = 0;
  while (have < transport::kRequestLength) {
    if (have > 0) {
      pollfd ready{fd, POLLIN, 0};
      const int polled = ::poll(&ready, 1, partialTimeoutMs);
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return false;
    }
    ssize_t n = ::recv(fd, request + have, transport::kRequestLength - have, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    have += static_cast<int>(n);
  }
  return true;
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t length) {
  std::size_t sent = 0;
  while (sent < length) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the process.
    ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

SimServer::SimServer(SimBoard& board, std::string address, std::uint16_t port)
    : board_(board), address_(std::move(address)), port_(port) {}

SimServer::~SimServer() { Stop(); }

bool SimServer::Start(std::string* error) {
  auto fail = [&](const char* what) {
    if (error != nullptr) *error = std::string(what) + ": " + std::strerror(errno);
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    return false;
  };
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return fail("socket");
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port_);
  if (::inet_pton(AF_INET, address_.c_str(), &local.sin_addr) != 1) {
    errno = EINVAL;
    return fail("address");
  }
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    return fail("bind");
  if (::listen(listener_, SOMAXCONN) != 0) return fail("listen");
  running_ = true;
  acceptThread_ = std::thread([this, listener = listener_] { AcceptLoop(listener); });
  return true;
}

void SimServer::Stop() {
  {
    std::lock_guard lock(stopMutex_);
    if (!running_.exchange(false)) return;
  }
  stopped_.notify_all();
  // Shutting the listener down wakes the accept; it is closed only once the loop has ended, so
  // that the loop never uses a closed (or reused) descriptor.
  ::shutdown(listener_, SHUT_RDWR);
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listener_);
  listener_ = -1;
  {
    std::lock_guard lock(connectionsMutex_);
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& w : workers_) w.thread.join();
  workers_.clear();
}

int SimServer::connectionsOpen() {
  std::lock_guard lock(connectionsMutex_);
  return static_cast<int>(connections_.size());
}

void SimServer::SetPartialRequestTimeout(int ms) {
  if (ms > 0) partialRequestTimeoutMs_ = ms;
}

void SimServer::SetFaults(const ServerFaults& faults) {
  std::lock_guard lock(connectionsMutex_);
  faults_ = faults;
}

bool SimServer::TakeInjectedAcceptError(int* error) {
  std::lock_guard lock(connectionsMutex_);
  if (faults_.acceptErrors <= 0) return false;
  --faults_.acceptErrors;
  *error = EMFILE;
  return true;
}

// Waits for a connection and takes it; -1 with the reason in `error` when that fails.
int SimServer::AcceptOne(int listener, int* error) {
  pollfd ready{listener, POLLIN, 0};
  if (::poll(&ready, 1, -1) < 0) {
    *error = errno;
    return -1;
  }
  // An injected error fails like a real one: the connection stays waiting in the backlog.
  if (TakeInjectedAcceptError(error)) return -1;
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  *error = errno;
  return fd;
}

void SimServer::WaitUnlessStopped(int ms) {
  std::unique_lock lock(stopMutex_);
  stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !running_; });
}

void SimServer::AcceptLoop(int listener) {
  bool failing = false;  // one line on stderr per run of accept errors
  while (running_) {
    int error = 0;
    const int fd = AcceptOne(listener, &error);
    if (fd < 0) {
      if (error == EINTR) continue;
      if (!running_) return;  // Stop shut the listener down
      // Out of descriptors or memory, or a connection that went away before it was taken:
      // the board keeps serving once the cause has passed.
      if (!failing)
        std::fprintf(stderr, "simulated board %s:%u: accept failed: %s; retrying\n",
                     address_.c_str(), port_, std::strerror(error));
      failing = true;
      WaitUnlessStopped(kAcceptBackoffMs);
      continue;
    }
    failing = false;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    StartWorker(fd);
  }
}

void SimServer::StartWorker(int fd) {
  std::lock_guard lock(connectionsMutex_);
  if (!running_) {
    ::close(fd);
    return;
  }
  ReapFinishedWorkers();
  connections_.push_back(fd);
  Worker& w = workers_.emplace_back();
  try {
    if (faults_.threadStartFailures > 0) {
      --faults_.threadStartFailures;
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                              "injected");
    }
    w.thread = std::thread([this, fd, &w] { Serve(fd, w.done); });
  } catch (const std::system_error& e) {
    // Without a thread nobody would serve the connection: close it, and go on.
    std::fprintf(stderr, "simulated board %s:%u: cannot serve a connection (%s); closed it\n",
                 address_.c_str(), port_, e.what());
    workers_.pop_back();
    connections_.pop_back();
    ::close(fd);
  }
}

// Called with connectionsMutex_ held: joins the threads of connections that have ended, so a
// long-running board keeps no thread per past connection.
void SimServer::ReapFinishedWorkers() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void SimServer::Serve(int fd, std::atomic<bool>& done) {
  std::uint8_t request[transport::kRequestLength];
  while (running_ && ReadRequest(fd, request, partialRequestTimeoutMs_)) {
    SimBoard::Response r = board_.Handle(request);
    if (r.answer) {
      SleepMs(r.delayMs);
      const std::size_t piece =
          r.pieceBytes > 0 ? static_cast<std::size_t>(r.pieceBytes) : r.reply.size();
      bool ok = true;
      for (std::size_t at = 0; ok && at < r.reply.size(); at += piece) {
        if (at > 0) SleepMs(r.gapMs);
        ok = SendAll(fd, r.reply.data() + at, std::min(piece, r.reply.size() - at));
      }
      if (!ok) break;
    }
    if (r.closeAfterwards) break;
  }
  std::lock_guard lock(connectionsMutex_);
  connections_.remove(fd);
  ::close(fd);
  done = true;
}

}  // namespace vantor::boardsim
