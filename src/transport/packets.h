// The board protocol on the wire: fixed 128-byte requests, replies of at most 1024 bytes.
// This header is the one place that names request bytes; the simulated board decodes with it.
#pragma once

#include <cstdint>

namespace vantor::transport {

inline constexpr std::uint16_t kBoardPort = 6653;
inline constexpr int kRequestLength = 128;  // bytes sent per request
inline constexpr int kRequestBufferSize = 256;
inline constexpr int kReplyCapacity = 1024;  // largest reply of the board

// First byte of a request.
inline constexpr std::uint8_t kRegisterPacket = 0xF0;
inline constexpr std::uint8_t kBlockPacket = 0xF1;

// RegisterWord: bits 0-10 address, bits 11-14 block, bit 15 write.
inline constexpr std::uint16_t kRegisterAddressLimit = 0x800;
inline constexpr std::uint16_t kRegisterBlockLimit = 16;
inline constexpr int kRegisterBlockShift = 11;
inline constexpr std::uint16_t kRegisterWriteBit = 0x8000;
inline constexpr std::uint16_t kRegisterReadMask = 0x7FFF;
inline constexpr std::uint16_t kRegisterAddressMask = 0x07FF;

// Direction of a register access: the `write` argument of HwLayer::AccessRegister.
enum RegisterDirection : std::uint16_t { kRead = 0, kWrite = 1 };

constexpr std::uint16_t MakeRegisterWord(bool write, std::uint16_t block, std::uint16_t address) {
  const auto word = static_cast<std::uint16_t>(address | (block << kRegisterBlockShift));
  return write ? static_cast<std::uint16_t>(word | kRegisterWriteBit)
               : static_cast<std::uint16_t>(word & kRegisterReadMask);
}

// RegisterPacket bytes.
namespace reg {
inline constexpr int kWordLow = 4;
inline constexpr int kWordHigh = 5;
inline constexpr int kValueLow = 6;  // write only; a read leaves the last write's value here
inline constexpr int kValueHigh = 7;
// Reply of a read: the value in reply bytes 1 and 2.
inline constexpr int kReplyValueLow = 1;
inline constexpr int kReplyValueHigh = 2;
inline constexpr int kReadReplyBytes = 3;
}  // namespace reg

// BlockPacket sub-operations (request byte 1). 1 and 5 are never sent.
enum class BlockOp : std::uint8_t {
  kMemory = 0,
  kCapture = 2,
  kSweepCapture = 3,
  kVerticalCapture = 4,
  kModule = 6,
  kQuickSettings = 7,
};

namespace block {
inline constexpr int kSubOperation = 1;
inline constexpr std::uint8_t kDirectionRead = 1;
inline constexpr std::uint8_t kDirectionWrite = 0;

// Sub-operation 0, memory block.
inline constexpr int kMemDirection = 2;
inline constexpr int kMemLength = 3;
inline constexpr int kMemSelector = 4;
inline constexpr int kMemAddress = 5;  // 32-bit little-endian, bytes 5-8
inline constexpr int kMemData = 9;     // write data from byte 9 on
inline constexpr int kMemoryBlockBytes = 128;
inline constexpr int kMemWriteMaxBytes = kRequestLength - kMemData;  // 119 fit one request

// Sub-operations 2, 3, 4, captures.
inline constexpr int kCapChannel = 2;
inline constexpr int kCapFirst = 3;  // chunk number, or a caller value
inline constexpr int kCapSecond = 4;
inline constexpr std::uint8_t kSingleCapture = 0x7F;  // bytes 3 and 4 of a single capture
inline constexpr int kCaptureReplyBytes = kReplyCapacity;

// Sub-operation 6, module block.
inline constexpr int kModDirection = 2;
inline constexpr int kModCount = 3;
inline constexpr int kModFirstSelector = 4;
inline constexpr int kModSecondSelector = 5;
inline constexpr int kModData = 9;
inline constexpr int kModuleMaxBytes = kRequestLength - kModData;  // 119

// Sub-operation 7, quick settings.
inline constexpr int kQuickZero0 = 2;
inline constexpr int kQuickZero1 = 3;
inline constexpr int kQuickBytesA = 4;  // ten u8, bytes 4-13
inline constexpr int kQuickBytesACount = 10;
inline constexpr int kQuickWord = 14;    // one u16, little-endian, bytes 14-15
inline constexpr int kQuickBytesB = 16;  // four u8, bytes 16-19
inline constexpr int kQuickBytesBCount = 4;
}  // namespace block

// Reply bytes a request kind needs before its reply counts as complete.
inline constexpr int kAcknowledgeBytes = 1;  // writes and quick settings: any reply

}  // namespace vantor::transport
