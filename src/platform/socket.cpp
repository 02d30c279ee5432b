#include "platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/testing.h"

namespace vantor::platform {
namespace {

int g_receiveTimeoutOverrideMs = 0;  // 0: none; set only by tests

timeval ToTimeval(int ms) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  // Only the part below a full second goes here, in microseconds: 2500 ms becomes tv_sec 2 and
  // tv_usec 500000.
  tv.tv_usec = (ms % 1000) * 1000;
  return tv;
}

}  // namespace

Socket OpenStreamSocket() {
  Socket s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s < 0) return kInvalidSocket;
  int one = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return s;
}

int BindAnyLocal(Socket s) {
  // The port is then chosen at connect time, among those free towards this destination. A bind
  // to port 0 would instead pass over every port still held by a closed connection waiting out
  // its last minute, whatever board it led to, and a host that reconnects often runs out.
  int one = 1;
  ::setsockopt(s, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = 0;
  return ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 ? 0 : -1;
}

void SetReceiveTimeout(Socket s, int ms) {
  timeval tv = ToTimeval(ms);
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void SetSendTimeout(Socket s, int ms) {
  timeval tv = ToTimeval(ms);
  ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

int ConnectNumeric(Socket s, const char* dottedAddress, std::uint16_t port) {
  if (dottedAddress == nullptr) return -1;
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  // inet_pton accepts only the four-part dotted-decimal form; no name lookup.
  if (::inet_pton(AF_INET, dottedAddress, &remote.sin_addr) != 1) return -1;
  int rc;
  do {
    rc = ::connect(s, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : -1;
}

int SendOnce(Socket s, const void* data, int length) {
  ssize_t n;
  do {
    // MSG_NOSIGNAL makes sending on a broken connection return an error instead of raising
    // SIGPIPE, which would end the process by default. A short count is passed on, not completed.
    n = ::send(s, data, static_cast<size_t>(length), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

Received ReceiveAtLeast(Socket s, void* buffer, int needed, int capacity, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto* out = static_cast<unsigned char*>(buffer);
  Received got{0, 0};
  // One blocking receive takes a reply that arrives whole; the socket's time-out bounds it.
  ssize_t n = ::recv(s, out, static_cast<size_t>(capacity), 0);
  if (n > 0) {
    got.bytes = static_cast<int>(n);
    got.receives = 1;
  } else if (n == 0 || (errno != EINTR)) {
    return got;  // the peer closed the connection, the time-out passed, or an error
  }
  // The rest of a reply in pieces (or a receive a signal cut short), up to the same deadline.
  while (got.bytes < needed) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{s, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // time-out or poll error
    n = ::recv(s, out + got.bytes, static_cast<size_t>(capacity - got.bytes), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) break;  // error, or the peer closed the connection
    got.bytes += static_cast<int>(n);
    ++got.receives;
  }
  return got;
}

int DiscardPending(Socket s) {
  unsigned char scratch[1024];
  int dropped = 0;
  ssize_t n;
  while ((n = ::recv(s, scratch, sizeof scratch, MSG_DONTWAIT)) > 0) dropped += static_cast<int>(n);
  return dropped;
}

int CloseStream(Socket s) {
  if (s == kInvalidSocket) return -1;
  return ::close(s) == 0 ? 0 : -1;
}

int ReceiveTimeoutMs() {
  return g_receiveTimeoutOverrideMs > 0 ? g_receiveTimeoutOverrideMs : kSocketTimeoutMs;
}

namespace testing {
void SetReceiveTimeoutForTesting(int ms) { g_receiveTimeoutOverrideMs = ms; }
}  // namespace testing

}  // namespace vantor::platform
