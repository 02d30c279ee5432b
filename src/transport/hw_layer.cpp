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
  platform::SetReceiveTimeout(sock, platform::ReceiveTimeoutMs());
  platform::SetSendTimeout(sock, platform::kSocketTimeoutMs);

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

bool HwLayer::Transact(const std::uint8_t* request, int requestLength, std::uint8_t* reply,
                       int replyLength, int replyNeeded) {
  // Nothing is sent on a closed or broken connection.
  if (link != LinkState::kOpen) {
    lastResult = -1;
    return false;
  }
  // The protocol has no framing: bytes still arriving from an earlier, longer reply belong to
  // that reply and must not be taken for this one.
  platform::DiscardPending(sock);

  lastResult = platform::SendOnce(sock, request, requestLength);
  if (lastResult != requestLength) {
    // Part of a request may have gone out: the board's view of the stream is unknown.
    link = LinkState::kBroken;
    return false;
  }

  const int needed = std::clamp(replyNeeded, 1, replyLength);
  lastResult = platform::ReceiveAtLeast(sock, reply, needed, replyLength,
                                        platform::ReceiveTimeoutMs());
  // Fewer bytes than needed: time-out, error, or zero bytes because the board closed the
  // connection. Either way there is no reply, and whatever comes later belongs to this one.
  if (lastResult < needed) {
    link = LinkState::kBroken;
    return false;
  }
  return true;
}

bool HwLayer::SendRequest(std::uint8_t* reply, int replyNeeded) {
  return Transact(requestBuffer, kRequestLength, reply, kReplyCapacity, replyNeeded);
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
    return SendRequest(replyBuffer, kAcknowledgeBytes);
  }

  lastResult = SendRequest(replyBuffer, reg::kReadReplyBytes) ? 1 : 0;
  // A failed read still delivers the reply bytes as they stand.
  *value = static_cast<std::uint16_t>(replyBuffer[reg::kReplyValueLow] |
                                      (replyBuffer[reg::kReplyValueHigh] << 8));
  return lastResult != 0;
}

// ---------------------------------------------------------------------------------------------
// Block requests

void HwLayer::BeginBlock(BlockOp op) {
  requestBuffer[0] = kBlockPacket;
  requestBuffer[block::kSubOperation] = static_cast<std::uint8_t>(op);
}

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
  dataPointer = destination;
  for (byteIndex = 0; byteIndex < block::kMemoryBlockBytes; ++byteIndex)
    dataPointer[byteIndex] = replyBuffer[byteIndex];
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
  return SendRequest(replyBuffer, kAcknowledgeBytes);
}

bool HwLayer::WriteBlock(std::uint8_t selector, std::uint32_t address, const std::uint8_t* data) {
  // 128 data bytes do not fit one 128-byte request behind its 9 header bytes, so the block
  // travels as two requests, each announcing the byte count it really carries.
  const bool first = WriteMemoryPiece(selector, address, data, block::kMemWriteMaxBytes);
  if (!first) return false;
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

bool HwLayer::ReadCaptureChunk(std::uint8_t channel, std::uint16_t index,
                               std::uint8_t* destination) {
  // Only the low byte of the chunk number goes on the wire.
  return ExchangeCapture(channel, static_cast<std::uint8_t>(index & 0xFF), 0, BlockOp::kCapture,
                         destination + static_cast<std::size_t>(block::kCaptureReplyBytes) * index);
}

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
  return SendRequest(replyBuffer, kAcknowledgeBytes);
}

bool HwLayer::ReadModuleBlock(std::uint8_t firstSelector, std::uint8_t count,
                              std::uint8_t secondSelector, std::uint8_t* destination) {
  BeginBlock(BlockOp::kModule);
  requestBuffer[block::kModDirection] = block::kDirectionRead;
  requestBuffer[block::kModCount] = count;
  requestBuffer[block::kModFirstSelector] = firstSelector;
  requestBuffer[block::kModSecondSelector] = secondSelector;
  lastResult = SendRequest(replyBuffer, count) ? 1 : 0;
  dataPointer = destination;
  for (byteIndex = 0; byteIndex < count; ++byteIndex) dataPointer[byteIndex] = replyBuffer[byteIndex];
  return lastResult != 0;
}

bool HwLayer::SendQuickSettings(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2,
                                std::uint8_t a3, std::uint8_t a4, std::uint8_t a5,
                                std::uint8_t a6, std::uint8_t a7, std::uint8_t a8,
                                std::uint8_t a9, std::uint16_t word, std::uint8_t b0,
                                std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  const std::uint8_t first[block::kQuickBytesACount] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
  const std::uint8_t last[block::kQuickBytesBCount] = {b0, b1, b2, b3};
  BeginBlock(BlockOp::kQuickSettings);
  requestBuffer[block::kQuickZero0] = 0;
  requestBuffer[block::kQuickZero1] = 0;
  std::memcpy(requestBuffer + block::kQuickBytesA, first, sizeof first);
  requestBuffer[block::kQuickWord] = static_cast<std::uint8_t>(word & 0xFF);
  requestBuffer[block::kQuickWord + 1] = static_cast<std::uint8_t>(word >> 8);
  std::memcpy(requestBuffer + block::kQuickBytesB, last, sizeof last);
  return SendRequest(replyBuffer, kAcknowledgeBytes);
}

}  // namespace vantor::transport
