// The hand-written baseline client: a bare blocking socket that sends each 128-byte request of
// a recorded sequence and takes its reply, whose length it knows, with one receive. Nothing of
// the library lies in between, so that its time is the floor of the same exchanges.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <vector>

#include "transport/packets.h"

namespace vantor::bench {

// One exchange as the library made it: the request bytes and the length of the board's reply.
struct RawExchange {
  std::array<std::uint8_t, transport::kRequestLength> request{};
  int replyBytes = 0;
};

class RawClient {
 public:
  RawClient() = default;
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  ~RawClient() { Close(); }

  bool Open(const char* address, std::uint16_t port) {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return false;
    // As the library's connection: requests leave at once.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    if (::inet_pton(AF_INET, address, &remote.sin_addr) != 1) return false;
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Each request sent, its whole reply received; false on a failed send or a short reply.
  bool Replay(const std::vector<RawExchange>& exchanges) {
    for (const RawExchange& e : exchanges) {
      if (::send(fd_, e.request.data(), e.request.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(e.request.size()))
        return false;
      if (e.replyBytes > 0 && ::recv(fd_, reply_.data(), static_cast<std::size_t>(e.replyBytes),
                                     MSG_WAITALL) != e.replyBytes)
        return false;
    }
    return true;
  }

 private:
  int fd_ = -1;
  std::array<std::uint8_t, transport::kReplyCapacity> reply_{};
};

}  // namespace vantor::bench
