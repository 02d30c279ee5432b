// Local ports: a host that connects and disconnects again and again must not run out of them.
// Every connection the library closes waits out its last minute holding its local port; the
// test narrows the range of local ports to a handful, in a network namespace of its own, and
// makes thousands of connections, each to another loopback address of one board.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "transport/hw_layer.h"

namespace vantor::transport {
namespace {

constexpr const char* kPortRange = "61000 61019";  // 20 local ports
constexpr int kCycles = 3000;                      // far more connections than ports
constexpr std::uint16_t kModel = 5283;
constexpr int kNotPermitted = 77;  // the child's exit status when it may not

// Runs in the forked child. Returns its exit status, with a message in `message`.
int ConnectOverAndOverInANarrowRange(std::string* message) {
  // A namespace of our own keeps the narrowed range away from every other program.
  if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
    *message = std::string("no network namespace: ") + std::strerror(errno);
    return kNotPermitted;
  }
  const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq loopback{};
  std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
  if (control < 0 || ::ioctl(control, SIOCGIFFLAGS, &loopback) != 0) {
    *message = std::string("no loopback interface: ") + std::strerror(errno);
    return kNotPermitted;
  }
  loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
  if (::ioctl(control, SIOCSIFFLAGS, &loopback) != 0) {
    *message = std::string("loopback stays down: ") + std::strerror(errno);
    return kNotPermitted;
  }
  ::close(control);
  const int range = ::open("/proc/sys/net/ipv4/ip_local_port_range", O_WRONLY | O_CLOEXEC);
  if (range < 0 || ::write(range, kPortRange, std::strlen(kPortRange)) < 0) {
    *message = std::string("port range unchanged: ") + std::strerror(errno);
    return kNotPermitted;
  }
  ::close(range);

  // One board answering on every loopback address of the namespace.
  boardsim::SimBoard board(kModel);
  boardsim::SimServer server(board, "0.0.0.0", kBoardPort);
  if (!server.Start(message)) return 1;
  for (int k = 0; k < kCycles; ++k) {
    char address[32];
    std::snprintf(address, sizeof address, "127.0.%d.%d", 1 + k / 250, 1 + k % 250);
    HwLayer hw;
    if (!hw.ConnectSocket(address, kBoardPort)) {
      *message =
          "connection " + std::to_string(k) + " to " + address + " failed: " + std::strerror(errno);
      return 1;
    }
    std::uint16_t model = 0;
    if (!hw.AccessRegister(kRead, 0, 0x14, &model) || model != kModel) {
      *message = "connection " + std::to_string(k) + " got no model";
      return 1;
    }
    hw.CloseSocket();  // the library closes first: this side waits out the end
  }
  return 0;
}

TEST(LocalPorts, ThousandsOfConnectionsFitATwentyPortRange) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string message;
    const int status = ConnectOverAndOverInANarrowRange(&message);
    if (!message.empty() && ::write(pipeEnds[1], message.data(), message.size()) < 0) {
    }
    ::_exit(status);
  }
  ::close(pipeEnds[1]);
  std::string message;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended abnormally";
  if (WEXITSTATUS(status) == kNotPermitted) GTEST_SKIP() << message;
  EXPECT_EQ(WEXITSTATUS(status), 0) << message;
}

}  // namespace
}  // namespace vantor::transport
