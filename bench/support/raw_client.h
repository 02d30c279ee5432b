// The baseline client: a bare socket that sends the library's 128-byte register read and takes
// one receive, with nothing of the library in between.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/registers.h"
#include "transport/packets.h"

namespace vantor::bench {

class RawRegisterClient {
 public:
  bool Connect(const char* address, std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &remote.sin_addr);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
  }
  ~RawRegisterClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  // One register read round trip; false on a short reply.
  bool Read(std::uint16_t address) {
    std::uint8_t request[transport::kRequestLength] = {transport::kRegisterPacket};
    request[transport::reg::kWordLow] = static_cast<std::uint8_t>(address & 0xFF);
    request[transport::reg::kWordHigh] = static_cast<std::uint8_t>(address >> 8);
    std::uint8_t reply[transport::kReplyCapacity];
    ::send(fd_, request, sizeof request, 0);
    return ::recv(fd_, reply, sizeof reply, 0) >= transport::reg::kReadReplyBytes;
  }

 private:
  int fd_ = -1;
};

// The baseline benchmark body: register reads of the model register, one round trip each.
inline void RunRawRegisterReads(benchmark::State& state, const char* address, std::uint16_t port) {
  RawRegisterClient raw;
  if (!raw.Connect(address, port)) {
    state.SkipWithError("connect failed");
    return;
  }
  for (auto _ : state) {
    if (!raw.Read(board::RegBoardId)) state.SkipWithError("short reply");
  }
}

}  // namespace vantor::bench
