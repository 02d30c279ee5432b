#include "transport/hw_layer.h"

#include <algorithm>
#include <cstring>

namespace vantor::transport {

using platform::kInvalidSocket;

HwLayer::HwLayer()
    : requestBuffer{},
      replyBuffer{},
      sock(kInvalidSocket),  // zero is a valid descriptor on POSIX; start with none
      chunkIndex(0),
      byteIndex(0),
      dataPointer(nullptr),
      lastResult(0),
      link(LinkState::kClosed) {}

HwLayer::~HwLayer() = default;

// ---------------------------------------------------------------------------------------------
// Connection

bool HwLayer::ConnectSocket(const char* address, std::uint16_t port) {
  // A reconnect must not leak the earlier connection.
  if (IsOpen()) CloseSocket();

  sock = platform::OpenStreamSocket();
  if (sock == kInvalidSocket) return false;

  lastResult = platform::BindAnyLocal(sock);
  if (lastResult != 0) {
    CloseSocket();
    lastResult = -1;
    return false;
  }
  appliedReceiveTimeoutMs = platform::ReceiveTimeoutMs();
  platform::SetReceiveTimeout(sock, appliedReceiveTimeoutMs);
  platform::SetSendTimeout(sock, platform::kSocketTimeoutMs);
  ResetTrailing();

  lastResult = platform::ConnectNumeric(sock, address, port);
  if (lastResult != 0) {
    CloseSocket();
    lastResult = -1;
    return false;
  }
  link = LinkState::kOpen;
  return true;
}

bool HwLayer::CloseSocket() {
  // Descriptors are reused at once on POSIX: never close one we no longer own.
  if (!IsOpen()) {
    lastResult = -1;
    return false;
  }
  lastResult = platform::CloseStream(sock);
  sock = kInvalidSocket;
  link = LinkState::kClosed;
  return lastResult == 0;
}

// ---------------------------------------------------------------------------------------------
// Exchange

// The protocol has no framing: bytes still arriving from an earlier reply belong to that reply
// and must never be taken for this one. Dropping what has arrived costs a system call, so it is
// done only when an earlier reply may still have bytes on their way, which is known from the
// request kinds and from what was received:
// - a reply of 1024 bytes, the largest the board sends (every capture), is complete;
// - a reply of a read (its length is what the caller takes) that came whole in one receive,
//   with exactly that many bytes, is complete: nothing of it can follow;
// - a reply that came in pieces may have further pieces behind it, and one with more bytes than
//   the kind's reply carries is longer than the library knows, so where it ends is unknown;
// - an acknowledgement (of a write or quick settings) may be any length: the first one on a
//   connection is followed by a discard, and when that discard finds nothing its length is
//   taken as the board's; later ones of that length, in one piece, are complete, any other
//   length is followed by a discard again;
// - once a discard has found bytes, the board sends more than the library takes: every later
//   exchange on the connection discards first;
// - a failed exchange leaves the connection broken, and nothing is sent on it again; a new
//   connection starts with nothing in flight.
void HwLayer::ResetTrailing() { trailing = Trailing{}; }

void HwLayer::DiscardIfTrailing() {
  if (!trailing.mayTrail && !trailing.boardTrails) return;
  if (platform::DiscardPending(sock) > 0) {
    trailing.boardTrails = true;
    trailing.acknowledgeBytes = 0;
  } else if (!trailing.boardTrails && trailing.unconfirmedBytes > 0) {
    trailing.acknowledgeBytes = trailing.unconfirmedBytes;
  }
  trailing.unconfirmedBytes = 0;
  trailing.mayTrail = false;
}

void HwLayer::NoteReply(int received, int receives, int needed, int capacity, ReplyExtent extent) {
  // A reply that fills the largest reply of the board cannot have more behind it.
  if (received >= capacity) return;
  if (receives > 1) {
    trailing.mayTrail = true;
  } else if (extent == ReplyExtent::kExact) {
    trailing.mayTrail = received != needed;
  } else if (received != trailing.acknowledgeBytes) {
    trailing.mayTrail = true;
    trailing.unconfirmedBytes = received;
  }
}

bool HwLayer::Transact(const std::uint8_t* request, int requestLength, std::uint8_t* reply,
                       int replyLength, int replyNeeded, ReplyExtent extent) {
  // Nothing is sent on a closed or broken connection.
  if (link != LinkState::kOpen) {
    lastResult = -1;
    return false;
  }
  DiscardIfTrailing();
  // The first receive is bounded by the socket's own time-out (only tests change it).
  const int timeoutMs = platform::ReceiveTimeoutMs();
  if (timeoutMs != appliedReceiveTimeoutMs) {
    platform::SetReceiveTimeout(sock, timeoutMs);
    appliedReceiveTimeoutMs = timeoutMs;
  }

  lastResult = platform::SendOnce(sock, request, requestLength);
  if (lastResult != requestLength) {
    // Part of a request may have gone out: the board's view of the stream is unknown.
    link = LinkState::kBroken;
    return false;
  }

  const int needed = std::clamp(replyNeeded, 1, replyLength);
  const platform::Received got =
      platform::ReceiveAtLeast(sock, reply, needed, replyLength, timeoutMs);
  lastResult = got.bytes;
  // Fewer bytes than needed: time-out, error, or zero bytes because the board closed the
  // connection. Either way there is no reply, and whatever comes later belongs to this one.
  if (lastResult < needed) {
    link = LinkState::kBroken;
    return false;
  }
  NoteReply(got.bytes, got.receives, needed, replyLength, extent);
  return true;
}

bool HwLayer::SendRequest(std::uint8_t* reply, int replyNeeded, ReplyExtent extent) {
  return Transact(requestBuffer, kRequestLength, reply, kReplyCapacity, replyNeeded, extent);
}

// ---------------------------------------------------------------------------------------------
// Registers

bool HwLayer::AccessRegister(std::uint16_t write, std::uint16_t block, std::uint16_t address,
                             std::uint16_t* value) {
  // Out-of-range fields would run into the block and write bits of the register word.
  if (address >= kRegisterAddressLimit || block >= kRegisterBlockLimit) {
    lastResult = 0;
    return false;
  }
  const std::uint16_t word = MakeRegisterWord(write != 0, block, address);
  requestBuffer[0] = kRegisterPacket;
  requestBuffer[1] = 0;
  requestBuffer[2] = 0;
  requestBuffer[3] = 0;
  requestBuffer[reg::kWordLow] = static_cast<std::uint8_t>(word & 0xFF);
  requestBuffer[reg::kWordHigh] = static_cast<std::uint8_t>(word >> 8);

  if (write != 0) {
    requestBuffer[reg::kValueLow] = static_cast<std::uint8_t>(*value & 0xFF);
    requestBuffer[reg::kValueHigh] = static_cast<std::uint8_t>(*value >> 8);
    return SendAcknowledged();
  }

  lastResult = SendRequest(replyBuffer, reg::kReadReplyBytes) ? 1 : 0;
  // A failed read hands back 0: the reply buffer holds an earlier reply's bytes.
  *value = lastResult != 0 ? static_cast<std::uint16_t>(replyBuffer[reg::kReplyValueLow] |
                                                        (replyBuffer[reg::kReplyValueHigh] << 8))
                           : 0;
  return lastResult != 0;
}

// ---------------------------------------------------------------------------------------------
// Block requests

void HwLayer::CopyReplyOut(std::uint8_t* destination, int count) {
  // After a failed read the reply buffer holds an earlier reply's bytes: hand back zeros.
  dataPointer = destination;
  for (byteIndex = 0; byteIndex < count; ++byteIndex)
    dataPointer[byteIndex] = lastResult != 0 ? replyBuffer[byteIndex] : 0;
}

void HwLayer::BeginBlock(BlockOp op) {
  requestBuffer[0] = kBlockPacket;
  requestBuffer[block::kSubOperation] = static_cast<std::uint8_t>(op);
}

// Stores the address low byte first, whatever the byte order of the host: 0x00012345 becomes 0x45,
// 0x23, 0x01, 0x00 from position `at` onward.
void HwLayer::PutAddress32(int at, std::uint32_t address) {
  for (int k = 0; k < 4; ++k) requestBuffer[at + k] = static_cast<std::uint8_t>(address >> (8 * k));
}

bool HwLayer::ReadBlock(std::uint8_t selector, std::uint32_t address, std::uint8_t* destination) {
  BeginBlock(BlockOp::kMemory);
  requestBuffer[block::kMemDirection] = block::kDirectionRead;
  requestBuffer[block::kMemLength] = block::kMemoryBlockBytes;
  requestBuffer[block::kMemSelector] = selector;
  PutAddress32(block::kMemAddress, address);
  lastResult = SendRequest(replyBuffer, block::kMemoryBlockBytes) ? 1 : 0;
  CopyReplyOut(destination, block::kMemoryBlockBytes);
  return lastResult != 0;
}

bool HwLayer::WriteMemoryPiece(std::uint8_t selector, std::uint32_t address,
                               const std::uint8_t* data, int count) {
  BeginBlock(BlockOp::kMemory);
  requestBuffer[block::kMemDirection] = block::kDirectionWrite;
  requestBuffer[block::kMemLength] = static_cast<std::uint8_t>(count);
  requestBuffer[block::kMemSelector] = selector;
  PutAddress32(block::kMemAddress, address);
  std::memcpy(requestBuffer + block::kMemData, data, static_cast<size_t>(count));
  return SendAcknowledged();
}

bool HwLayer::WriteBlock(std::uint8_t selector, std::uint32_t address, const std::uint8_t* data) {
  // 128 data bytes do not fit one 128-byte request behind its 9 header bytes, so the block
  // travels as two requests, each announcing the byte count it really carries.
  const bool first = WriteMemoryPiece(selector, address, data, block::kMemWriteMaxBytes);
  if (!first) return false;
  // Address and data advance by the same amount, so the second piece continues exactly where the
  // first ended. If it fails, the method returns false although the first piece was acknowledged;
  // nothing is rolled back.
  return WriteMemoryPiece(selector, address + block::kMemWriteMaxBytes,
                          data + block::kMemWriteMaxBytes,
                          block::kMemoryBlockBytes - block::kMemWriteMaxBytes);
}

bool HwLayer::ExchangeCapture(std::uint8_t channel, std::uint8_t first, std::uint8_t second,
                              BlockOp op, void* destination) {
  BeginBlock(op);
  requestBuffer[block::kCapChannel] = channel;
  requestBuffer[block::kCapFirst] = first;
  requestBuffer[block::kCapSecond] = second;
  // A reply that is missing or short is no capture: the caller must not convert it.
  return Transact(requestBuffer, kRequestLength, static_cast<std::uint8_t*>(destination),
                  block::kCaptureReplyBytes, block::kCaptureReplyBytes);
}

bool HwLayer::ReadCaptureChunks(std::uint8_t channel, std::uint16_t count,
                                std::uint8_t* destination) {
  // The chunks after a failed one would not be the rest of the same capture.
  for (chunkIndex = 0; chunkIndex < count; ++chunkIndex)
    if (!ReadCaptureChunk(channel, chunkIndex, destination)) return false;
  return true;
}

// destination is the start of the whole capture buffer, not of this chunk. The offset uses the
// full index while the request carries its low byte: index 300 is sent as 44 but stored 300
// replies into the buffer.
bool HwLayer::ReadCaptureChunk(std::uint8_t channel, std::uint16_t index,
                               std::uint8_t* destination) {
  // Only the low byte of the chunk number goes on the wire.
  return ExchangeCapture(channel, static_cast<std::uint8_t>(index & 0xFF), 0, BlockOp::kCapture,
                         destination + static_cast<std::size_t>(block::kCaptureReplyBytes) * index);
}

// Uses the same operation as a chunk read, told apart by kSingleCapture in both bytes where a
// chunk read sends its index and 0.
bool HwLayer::ReadCapture(std::uint8_t channel, void* destination) {
  return ExchangeCapture(channel, block::kSingleCapture, block::kSingleCapture, BlockOp::kCapture,
                         destination);
}

bool HwLayer::ReadVerticalCapture(std::uint8_t channel, std::uint8_t value, void* destination) {
  return ExchangeCapture(channel, value, block::kSingleCapture, BlockOp::kVerticalCapture,
                         destination);
}

bool HwLayer::ReadSweepCapture(std::uint8_t channel, std::uint8_t first, std::uint8_t second,
                               void* destination) {
  return ExchangeCapture(channel, first, second, BlockOp::kSweepCapture, destination);
}

bool HwLayer::WriteModuleBlock(std::uint8_t firstSelector, std::uint8_t count,
                               std::uint8_t secondSelector, const std::uint8_t* data) {
  // More than 119 data bytes would run past the 128 bytes sent.
  if (count > block::kModuleMaxBytes) {
    lastResult = 0;
    return false;
  }
  BeginBlock(BlockOp::kModule);
  requestBuffer[block::kModDirection] = block::kDirectionWrite;
  requestBuffer[block::kModCount] = count;
  requestBuffer[block::kModFirstSelector] = firstSelector;
  requestBuffer[block::kModSecondSelector] = secondSelector;
  dataPointer = const_cast<std::uint8_t*>(data);
  for (byteIndex = 0; byteIndex < count; ++byteIndex)
    requestBuffer[block::kModData + byteIndex] = dataPointer[byteIndex];
  return SendAcknowledged();
}

bool HwLayer::ReadModuleBlock(std::uint8_t firstSelector, std::uint8_t count,
                              std::uint8_t secondSelector, std::uint8_t* destination) {
  BeginBlock(BlockOp::kModule);
  requestBuffer[block::kModDirection] = block::kDirectionRead;
  requestBuffer[block::kModCount] = count;
  requestBuffer[block::kModFirstSelector] = firstSelector;
  requestBuffer[block::kModSecondSelector] = secondSelector;
  lastResult = SendRequest(replyBuffer, count) ? 1 : 0;
  CopyReplyOut(destination, count);
  return lastResult != 0;
}

bool HwLayer::SendQuickSettings(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3,
                                std::uint8_t a4, std::uint8_t a5, std::uint8_t a6, std::uint8_t a7,
                                std::uint8_t a8, std::uint8_t a9, std::uint16_t word,
                                std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                std::uint8_t b3) {
  const std::uint8_t first[block::kQuickBytesACount] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
  const std::uint8_t last[block::kQuickBytesBCount] = {b0, b1, b2, b3};
  BeginBlock(BlockOp::kQuickSettings);
  requestBuffer[block::kQuickZero0] = 0;
  requestBuffer[block::kQuickZero1] = 0;
  std::memcpy(requestBuffer + block::kQuickBytesA, first, sizeof first);
  requestBuffer[block::kQuickWord] = static_cast<std::uint8_t>(word & 0xFF);
  requestBuffer[block::kQuickWord + 1] = static_cast<std::uint8_t>(word >> 8);
  std::memcpy(requestBuffer + block::kQuickBytesB, last, sizeof last);
  return SendAcknowledged();
}

}  // namespace vantor::transport
