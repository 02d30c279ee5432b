// Stream sockets: the small part of a sockets API the transport needs, on POSIX.
#pragma once

#include <cstdint>

namespace vantor::platform {

using Socket = int;
inline constexpr Socket kInvalidSocket = -1;

// The board protocol's send and receive time-out.
inline constexpr int kSocketTimeoutMs = 100000;

// IPv4 TCP stream socket with TCP_NODELAY (requests are small and answered one at a time).
// Returns kInvalidSocket on failure.
Socket OpenStreamSocket();

// Binds to any local IPv4 address, port 0, leaving the choice of the local port to the connect.
// Returns 0 or -1, as bind does.
int BindAnyLocal(Socket s);

// Receive and send time-outs in milliseconds; results are not needed by the caller.
void SetReceiveTimeout(Socket s, int ms);
void SetSendTimeout(Socket s, int ms);

// Connects to a dotted-decimal IPv4 address (numeric only, no name lookup) and port.
// Returns 0 on success, -1 on failure (also for text that is not a dotted-decimal address).
int ConnectNumeric(Socket s, const char* dottedAddress, std::uint16_t port);

// One send call; returns the byte count sent or -1.
int SendOnce(Socket s, const void* data, int length);

struct Received {
  int bytes;     // byte count received
  int receives;  // receive calls that delivered bytes: 1 when the reply came in one piece
};

// Receives until at least `needed` bytes (and at most `capacity`) have arrived or `timeoutMs`
// has passed since the call began, joining the pieces the peer sends. Fewer than `needed`
// bytes means time-out, error or a closed connection. The first receive blocks, bounded by the
// socket's receive time-out, which the caller keeps equal to `timeoutMs` (SetReceiveTimeout):
// a reply that arrives whole costs that one call; only a reply in pieces waits in a poll loop.
Received ReceiveAtLeast(Socket s, void* buffer, int needed, int capacity, int timeoutMs);

// Reads and drops whatever has already arrived, without waiting. Returns the bytes dropped.
int DiscardPending(Socket s);

// Returns 0 or -1, as close does. An invalid socket is not closed and gives -1.
int CloseStream(Socket s);

// The transport's receive time-out: kSocketTimeoutMs unless a test has shortened it.
int ReceiveTimeoutMs();

}  // namespace vantor::platform
