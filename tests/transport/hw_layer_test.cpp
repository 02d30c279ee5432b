// HwLayer against the simulated board over loopback TCP: the bytes on the wire, the replies,
// and what happens when the board misbehaves.
#include "transport/hw_layer.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "registers/session.h"
#include "support/case_trace.h"
#include "support/pause_recorder.h"
#include "support/sim_fixture.h"

namespace vantor::transport {
namespace {

using boardsim::Faults;
using boardsim::RequestRecord;
using testsupport::ShortReceiveTimeout;
using testsupport::SimulatedBoard;

std::vector<std::uint8_t> Head(const RequestRecord& r, std::size_t n) {
  return {r.bytes.begin(), r.bytes.begin() + static_cast<long>(n)};
}

// The count includes the "." and ".." entries and the descriptor opendir itself uses. That surplus
// is the same in each call, so only the difference between two counts means anything.
int OpenDescriptorCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

// Each test gets its own board and an open connection. The log is cleared after connecting, so
// that what a test finds there comes from its own calls. TearDown ignores the result of
// CloseSocket, because some tests have already closed the connection themselves.
class HwLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port()));
    sim.board().ClearLog();
  }
  void TearDown() override { hw.CloseSocket(); }

  // Uses EXPECT because a function that returns a value cannot use ASSERT; with an empty log it
  // hands back a default record after the failure is noted.
  RequestRecord OnlyRequest() {
    auto log = sim.board().Log();
    EXPECT_EQ(log.size(), 1u);
    return log.empty() ? RequestRecord{} : log.back();
  }

  SimulatedBoard sim;
  HwLayer hw;
};

// ---------------------------------------------------------------------------------------------
// Register requests

TEST_F(HwLayerTest, RegisterReadAndWriteSendTheDocumentedBytes) {
  // Bytes 4 and 5 are the register word, low byte first: write bit 0x8000, block 3 shifted left by
  // 11 (0x1800) and address 0x20E add up to 0x9A0E. The value follows in bytes 6 and 7, also low
  // byte first.
  std::uint16_t value = 0x1234;
  ASSERT_TRUE(hw.AccessRegister(1, 3, 0x20E, &value));
  EXPECT_EQ(Head(OnlyRequest(), 8),
            (std::vector<std::uint8_t>{0xF0, 0x00, 0x00, 0x00, 0x0E, 0x9A, 0x34, 0x12}));
  EXPECT_EQ(sim.board().Register(3, 0x20E), 0x1234);

  sim.board().ClearLog();
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  // A read names only bytes 0-5; bytes 6 and 7 still hold the value of the last write.
  EXPECT_EQ(Head(OnlyRequest(), 8),
            (std::vector<std::uint8_t>{0xF0, 0x00, 0x00, 0x00, 0x14, 0x00, 0x34, 0x12}));
}

TEST_F(HwLayerTest, RegisterWordCarriesAddressBlockAndDirection) {
  // The word holds the address in bits 0-10, the block in bits 11-14 and the direction in bit 15.
  // The rows take each field to its limits: a read of block 15, address 0x7FF gives 0x7FFF, and
  // the same write gives 0xFFFF.
  struct Case {
    std::uint16_t write, block, address;
    std::uint8_t low, high;
  } cases[] = {
      {0, 0, 0x014, 0x14, 0x00},  {1, 0, 0x014, 0x14, 0x80}, {0, 15, 0x7FF, 0xFF, 0x7F},
      {1, 15, 0x7FF, 0xFF, 0xFF}, {0, 1, 0x00B, 0x0B, 0x08}, {1, 3, 0x20E, 0x0E, 0x9A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    sim.board().ClearLog();
    std::uint16_t value = 7;
    ASSERT_TRUE(hw.AccessRegister(c.write, c.block, c.address, &value));
    const auto r = OnlyRequest();
    EXPECT_EQ(r.bytes[4], c.low) << "block " << c.block << " address " << c.address;
    EXPECT_EQ(r.bytes[5], c.high) << "block " << c.block << " address " << c.address;
    EXPECT_EQ(r.write, c.write != 0);
    EXPECT_EQ(r.block, c.block);
    EXPECT_EQ(r.address, c.address);
  }
}

TEST_F(HwLayerTest, RegisterReadTakesTheValueFromReplyBytesOneAndTwo) {
  // The two bytes of the value differ, so swapped bytes would read back as 0x3412 and fail.
  sim.board().SetRegister(2, 0x123, 0x1234);
  std::uint16_t value = 0;
  ASSERT_TRUE(hw.AccessRegister(0, 2, 0x123, &value));
  EXPECT_EQ(value, 0x1234);
  EXPECT_EQ(hw.lastResult, 1);
  EXPECT_EQ(hw.replyBuffer[1], 0x34);
  EXPECT_EQ(hw.replyBuffer[2], 0x12);
}

TEST_F(HwLayerTest, OutOfRangeAddressOrBlockIsRejectedWithoutSending) {
  // 0x800 and 16 are the first values that no longer fit their fields. Shifted into the register
  // word unchecked, address 0x800 would set the lowest block bit, and block 16 would set bit 15,
  // turning a read into a write.
  struct Case {
    std::uint16_t block, address;
  } cases[] = {{0, 0x800}, {0, 0xFFFF}, {16, 0x014}, {0xFFFF, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    for (std::uint16_t write : {0, 1}) {
      std::uint16_t value = 0xBEEF;
      EXPECT_FALSE(hw.AccessRegister(write, c.block, c.address, &value));
      EXPECT_EQ(value, 0xBEEF) << "a rejected read must not touch the caller's word";
    }
  }
  EXPECT_TRUE(sim.board().Log().empty());
}

// ---------------------------------------------------------------------------------------------
// Memory blocks

TEST_F(HwLayerTest, MemoryBlockReadSendsAddressAndDeliversTheBlock) {
  // The block holds its own index in each byte, so a reply copied from the wrong offset shows up.
  // In the request, byte 2 is 1 for a read, byte 3 is the length (0x80 = 128), and the address
  // takes bytes 5-8, low byte first.
  for (int k = 0; k < 128; ++k) sim.board().SetEepromByte(0x2008 + k, static_cast<std::uint8_t>(k));
  std::array<std::uint8_t, 128> data{};
  ASSERT_TRUE(hw.ReadBlock(0, 0x2008, data.data()));
  EXPECT_EQ(Head(OnlyRequest(), 9),
            (std::vector<std::uint8_t>{0xF1, 0x00, 0x01, 0x80, 0x00, 0x08, 0x20, 0x00, 0x00}));
  for (int k = 0; k < 128; ++k) EXPECT_EQ(data[k], k);
  EXPECT_EQ(hw.lastResult, 1);
}

// The nine header bytes leave room for 119 data bytes in a request, so a block of 128 goes out as
// 119 + 9. The second request must carry the address advanced by 119, or the tail would overwrite
// the start of the block.
TEST_F(HwLayerTest, MemoryBlockWriteStoresTheWholeBlockInTwoHonestRequests) {
  std::array<std::uint8_t, 128> data{};
  for (int k = 0; k < 128; ++k) data[k] = static_cast<std::uint8_t>(0x80 + k);
  // An address above 0xFFFF makes the third address byte nonzero, which shows that more than 16
  // bits of it are sent.
  ASSERT_TRUE(hw.WriteBlock(0, 0x10F00, data.data()));
  auto log = sim.board().Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(Head(log[0], 9),
            (std::vector<std::uint8_t>{0xF1, 0x00, 0x00, 119, 0x00, 0x00, 0x0F, 0x01, 0x00}));
  EXPECT_EQ(log[1].bytes[3], 9);
  EXPECT_EQ(log[1].memoryAddress, 0x10F00u + 119);
  EXPECT_EQ(sim.board().EepromBytes(0x10F00, 128),
            std::vector<std::uint8_t>(data.begin(), data.end()));
}

// ---------------------------------------------------------------------------------------------
// Captures

boardsim::CaptureReply Pattern(std::uint8_t seed) {
  // Neighbouring bytes differ by 7 modulo 256: seed 44 gives 44, 51, 58. The pattern repeats only
  // after 256 bytes, so a copy shifted by a few bytes fails, and two different seeds differ at
  // each position.
  boardsim::CaptureReply r{};
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = static_cast<std::uint8_t>(seed + k * 7);
  return r;
}

TEST_F(HwLayerTest, ChunkedCaptureSendsChunkNumbersModulo256AndPlacesEachReply) {
  // Chunk 300 is sent as 300 - 256 = 44, but its reply belongs at byte 1024 * 300 = 307200, the
  // last kilobyte of this buffer. The script is keyed by the same three numbers as request bytes
  // 1-3: 2, 5 and 44.
  std::vector<std::uint8_t> eye(1024 * 301, 0);
  sim.board().ScriptCapture(2, 5, 44, Pattern(44));
  ASSERT_TRUE(hw.ReadCaptureChunk(5, 300, eye.data()));
  const auto r = OnlyRequest();
  EXPECT_EQ(Head(r, 5), (std::vector<std::uint8_t>{0xF1, 0x02, 0x05, 44, 0x00}));
  const auto expected = Pattern(44);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), eye.begin() + 1024 * 300));

  sim.board().ClearLog();
  // Each chunk gets a seed of its own, so replies stored in the wrong order or on top of each
  // other are noticed.
  for (std::uint8_t k = 0; k < 3; ++k) sim.board().ScriptCapture(2, 1, k, Pattern(k));
  ASSERT_TRUE(hw.ReadCaptureChunks(1, 3, eye.data()));
  auto log = sim.board().Log();
  ASSERT_EQ(log.size(), 3u);
  for (std::uint8_t k = 0; k < 3; ++k) {
    EXPECT_EQ(log[k].bytes[3], k);
    const auto chunk = Pattern(k);
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), eye.begin() + 1024 * k)) << "chunk " << +k;
  }
}

TEST_F(HwLayerTest, SingleSweepAndVerticalCapturesNameTheirBytes) {
  std::vector<std::uint8_t> out(1024);
  // Byte 1 tells the three kinds apart (2, 3 and 4). Positions a kind has no argument for carry
  // 0x7F, which is also the key under which a test scripts the reply of ReadCapture.
  struct Case {
    std::function<void()> call;
    std::vector<std::uint8_t> head;
  } cases[] = {
      {[&] { hw.ReadCapture(3, out.data()); }, {0xF1, 0x02, 0x03, 0x7F, 0x7F}},
      {[&] { hw.ReadSweepCapture(2, 9, 4, out.data()); }, {0xF1, 0x03, 0x02, 0x09, 0x04}},
      {[&] { hw.ReadVerticalCapture(1, 200, out.data()); }, {0xF1, 0x04, 0x01, 200, 0x7F}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    sim.board().ClearLog();
    c.call();
    EXPECT_EQ(Head(OnlyRequest(), 5), c.head);
  }
}

TEST_F(HwLayerTest, CaptureReadsReportAFailedExchangeAndAChunkedReadStopsAtIt) {
  std::vector<std::uint8_t> eye(1024 * 5, 0);
  sim.board().SetFaults(Faults{.closeAfter = 2});  // answers two chunks, then hangs up
  EXPECT_FALSE(hw.ReadCaptureChunks(1, 5, eye.data()));
  // At most three, not exactly three: the request for the third chunk may or may not reach the
  // board before the connection closes.
  EXPECT_LE(sim.board().Log().size(), 3u) << "no chunk is asked for after the failed one";
  std::vector<std::uint8_t> out(1024);
  // The connection is already broken here, so these three calls must report that state themselves
  // and not return success with an unfilled buffer.
  EXPECT_FALSE(hw.ReadCapture(1, out.data()));
  EXPECT_FALSE(hw.ReadSweepCapture(1, 0, 0, out.data()));
  EXPECT_FALSE(hw.ReadVerticalCapture(1, 0, out.data()));
}

// ---------------------------------------------------------------------------------------------
// Modules and quick settings

TEST_F(HwLayerTest, ModuleWriteOf119BytesFillsTheRequestExactly) {
  // The data starts at byte 9, so 119 bytes end at byte 127, the last of a 128-byte request.
  // Counting from 1 keeps the data distinct from zero filling.
  std::vector<std::uint8_t> data(119);
  for (int k = 0; k < 119; ++k) data[k] = static_cast<std::uint8_t>(k + 1);
  ASSERT_TRUE(hw.WriteModuleBlock(0xA0, 119, 0x02, data.data()));
  const auto r = OnlyRequest();
  EXPECT_EQ(Head(r, 6), (std::vector<std::uint8_t>{0xF1, 0x06, 0x00, 119, 0xA0, 0x02}));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), r.bytes.begin() + 9));

  std::array<std::uint8_t, 119> back{};
  // Reading the same range back shows that the board took the data from where the write placed it,
  // not merely that the bytes were in the request.
  ASSERT_TRUE(hw.ReadModuleBlock(0xA0, 119, 0x02, back.data()));
  EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
  EXPECT_EQ(hw.lastResult, 1);
}

TEST_F(HwLayerTest, ModuleWriteAbove119BytesIsRejectedWithoutSending) {
  std::vector<std::uint8_t> data(255, 0xAB);
  // 120 is the first count that no longer fits behind the header, and 255 is the largest the 8-bit
  // parameter can hold.
  for (int count : {120, 128, 255}) {
    EXPECT_FALSE(hw.WriteModuleBlock(0xA0, static_cast<std::uint8_t>(count), 0, data.data()));
  }
  EXPECT_TRUE(sim.board().Log().empty());
}

// The parameters start at byte 4. The eleventh is 16 bits wide and goes low byte first into bytes
// 14 and 15, which moves the last four to bytes 16-19. Distinct values reveal a swapped pair.
TEST_F(HwLayerTest, QuickSettingsRecordLaysOutItsFifteenParameters) {
  ASSERT_TRUE(hw.SendQuickSettings(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xBEEF, 11, 12, 13, 14));
  EXPECT_EQ(Head(OnlyRequest(), 20),
            (std::vector<std::uint8_t>{0xF1, 0x07, 0, 0,  1,    2,    3,  4,  5,  6,
                                       7,    8,    9, 10, 0xEF, 0xBE, 11, 12, 13, 14}));
}

// ---------------------------------------------------------------------------------------------
// Board faults

TEST_F(HwLayerTest, SplitRepliesAreJoined) {
  sim.board().SetRegister(0, 0x14, 5528);
  sim.board().ScriptCapture(2, 0, 0x7F, Pattern(9));
  // With one-byte pieces the read has to keep receiving until it has both value bytes; taking the
  // first piece as the whole reply would lose them.
  sim.board().SetFaults(Faults{.splitPieceBytes = 1, .splitGapMs = 2});
  std::uint16_t value = 0;
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_EQ(value, 5528);

  // At 100 bytes a piece, 1024 bytes need eleven receives, each of which must continue where the
  // last one ended in the caller's data.
  sim.board().SetFaults(Faults{.splitPieceBytes = 100, .splitGapMs = 1});
  std::vector<std::uint8_t> out(1024, 0);
  hw.ReadCapture(0, out.data());
  const auto expected = Pattern(9);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
}

TEST_F(HwLayerTest, LateBytesOfAnEarlierReplyAreNotTakenForTheNextOne) {
  sim.board().SetRegister(0, 0x14, 0x0102);
  // A write needs one reply byte; the board's further bytes trickle in after it.
  sim.board().SetFaults(Faults{.splitPieceBytes = 1, .splitGapMs = 10});
  std::uint16_t value = 0xFFFF;
  ASSERT_TRUE(hw.AccessRegister(1, 0, 0x100, &value));
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the last piece has arrived
  // The faults are lifted before the read, so its own reply comes whole. A wrong value can then
  // only come from the bytes left over from the write.
  sim.board().SetFaults(Faults{});
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_EQ(value, 0x0102);
}

TEST_F(HwLayerTest, ClosedConnectionIsAFailureNotASuccess) {
  sim.board().SetFaults(Faults{.closeAfter = 1});
  std::uint16_t value = 0;
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  // The board hangs up after its answer, but the layer learns of it only when it next uses the
  // connection; until then the link still counts as open.
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kOpen);
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_EQ(hw.lastResult, 0);
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kBroken);
  // From here on the broken state alone must stop the requests, whether they read, write or fetch
  // a block.
  EXPECT_FALSE(hw.AccessRegister(1, 0, 0x100, &value));
  std::array<std::uint8_t, 128> block{};
  EXPECT_FALSE(hw.ReadBlock(0, 0, block.data()));
  EXPECT_EQ(sim.board().Log().size(), 1u) << "the board saw only the request it answered";
}

TEST_F(HwLayerTest, MissingReplyBreaksTheConnectionUntilTheNextConnect) {
  ShortReceiveTimeout shortTimeout(150);
  sim.board().SetRegister(0, 0x14, 0x4321);
  // Only the first request goes unanswered. The board would serve later ones, so the failures that
  // follow come from the layer's own state.
  sim.board().SetFaults(Faults{.noReplyFrom = 1, .noReplyCount = 1});
  std::uint16_t value = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x14, &value));
  auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound is 10 ms under the time-out to allow for timer granularity; the upper one
  // shows that the shortened time-out is in force.
  EXPECT_GE(waited, std::chrono::milliseconds(140));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(hw.lastResult, 0);
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kBroken);

  // The board would answer again, but the connection is broken: every request kind fails at
  // once, and none reaches the board.
  std::array<std::uint8_t, 1024> buffer{};
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_FALSE(hw.AccessRegister(1, 0, 0x100, &value));
  EXPECT_FALSE(hw.ReadBlock(0, 0, buffer.data()));
  EXPECT_FALSE(hw.WriteBlock(0, 0, buffer.data()));
  EXPECT_FALSE(hw.ReadModuleBlock(0xA0, 4, 0, buffer.data()));
  EXPECT_FALSE(hw.WriteModuleBlock(0xA0, 4, 0, buffer.data()));
  EXPECT_FALSE(hw.SendQuickSettings(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  hw.ReadCapture(0, buffer.data());
  // A single request that waited for its 150 ms time-out would already exceed this limit, so none
  // of the eight can have tried to receive.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // The one entry is the request that got no answer: the board logs a request even when it does
  // not reply.
  EXPECT_EQ(sim.board().Log().size(), 1u);

  // A new connection works again; closing ends the state.
  ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port()));
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kOpen);
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_EQ(value, 0x4321);
  EXPECT_TRUE(hw.CloseSocket());
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kClosed);
}

TEST_F(HwLayerTest, BrokenConnectionStillClosesOnce) {
  ShortReceiveTimeout shortTimeout(20);
  sim.board().SetFaults(Faults{.noReplyFrom = 1});
  std::uint16_t value = 0;
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x14, &value));
  ASSERT_EQ(hw.Link(), HwLayer::LinkState::kBroken);
  EXPECT_TRUE(hw.CloseSocket()) << "the socket of a broken connection is still ours to close";
  // The board's own count is checked as well, since a true result alone would not show that the
  // socket was really closed.
  EXPECT_EQ(sim.SettledConnections(0), 0);
  // The first close gave up the descriptor, so there is nothing left for a second one to close.
  EXPECT_FALSE(hw.CloseSocket());
}

TEST_F(HwLayerTest, PartOfAReplyIsNoReply) {
  ShortReceiveTimeout shortTimeout(100);
  // The first of the three reply bytes comes; the rest arrive after the time-out.
  sim.board().SetFaults(Faults{.splitPieceBytes = 1, .splitGapMs = 300});
  std::uint16_t value = 0;
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kBroken);
}

TEST_F(HwLayerTest, DelayedReplyWithinTheTimeOutIsTaken) {
  // The limit is far above the 50 ms delay, so that a slow machine does not turn a late reply into
  // a failure.
  ShortReceiveTimeout shortTimeout(2000);
  sim.board().SetRegister(0, 0x9, 23);
  sim.board().SetFaults(Faults{.delayMs = 50});
  std::uint16_t value = 0;
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x9, &value));
  EXPECT_EQ(value, 23);
}

// The reply buffer still holds the earlier reply: a failed read hands back zeros instead.
TEST_F(HwLayerTest, FailedReadsHandBackZeroNotAnEarlierReply) {
  ShortReceiveTimeout shortTimeout(100);
  for (int k = 0; k < 128; ++k) sim.board().SetEepromByte(0x300 + k, 0xA5);
  struct Case {
    const char* name;
    std::function<bool(std::uint8_t*)> read;  // fills the caller's bytes, returns the result
    int bytes;
  } cases[] = {
      {"register",
       [&](std::uint8_t* out) {
         std::uint16_t value = 0xFFFF;
         // A failed exchange overwrites the caller's word with zero. That differs from a rejected
         // address or block, which leaves the word as it was.
         const bool ok = hw.AccessRegister(0, 0, 0x15, &value);
         std::memcpy(out, &value, sizeof value);
         return ok;
       },
       2},
      {"memory block", [&](std::uint8_t* out) { return hw.ReadBlock(0, 0x300, out); }, 128},
      {"module block", [&](std::uint8_t* out) { return hw.ReadModuleBlock(0xA0, 16, 0, out); }, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.board().SetFaults(Faults{});
    // The previous row left the connection broken, and only a new connect clears that state. The
    // faults are reset first, so that the read that fills the reply buffer succeeds.
    ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port()));
    std::array<std::uint8_t, 128> out{};
    ASSERT_TRUE(hw.ReadBlock(0, 0x300, out.data()));  // the reply buffer now holds A5 A5 ...
    sim.board().SetFaults(Faults{.noReplyFrom = 1});
    sim.board().ClearLog();
    // 0xEE is neither zero nor the stale 0xA5, so the zero count below proves that the read wrote
    // the zeros and did not just leave the caller's bytes alone.
    out.fill(0xEE);
    EXPECT_FALSE(c.read(out.data()));
    EXPECT_EQ(hw.lastResult, 0);
    // Only the bytes this kind of read delivers are counted: 2 for a register, 128 for a memory
    // block, 16 for a module block.
    EXPECT_EQ(std::count(out.begin(), out.begin() + c.bytes, 0), c.bytes);
    // On a broken connection the read fails at once, and also hands back zeros.
    out.fill(0xEE);
    EXPECT_FALSE(c.read(out.data()));
    EXPECT_EQ(std::count(out.begin(), out.begin() + c.bytes, 0), c.bytes);
  }
}

// ---------------------------------------------------------------------------------------------
// Bytes of an earlier reply. Whether an exchange first drops what has arrived depends on what
// the earlier replies looked like; each case leaves late bytes behind where that rule must see
// them.

TEST_F(HwLayerTest, AcknowledgementUnlikeTheBoardsUsualOneIsFollowedByADiscard) {
  sim.board().SetRegister(0, 0x14, 0x0102);
  std::uint16_t value = 0;
  // Each row ends its call successfully with part of the acknowledgement still on the way. A first
  // receive of one byte, or of two out of three, differs from the whole acknowledgements seen
  // before, and that difference must make the next exchange discard what has arrived.
  struct Case {
    const char* name;
    std::function<bool()> call;
    int pieceBytes;
  } cases[] = {
      {"write, first byte of three alone", [&] { return hw.AccessRegister(1, 0, 0x100, &value); },
       1},
      {"write, two bytes then one", [&] { return hw.AccessRegister(1, 0, 0x100, &value); }, 2},
      {"quick settings, first byte alone",
       [&] { return hw.SendQuickSettings(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port()));
    // A few whole acknowledgements: their length becomes the board's.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(hw.AccessRegister(1, 0, 0x100, &value));
    sim.board().SetFaults(Faults{.splitPieceBytes = c.pieceBytes, .splitGapMs = 20});
    ASSERT_TRUE(c.call());
    // The wait is well beyond the 20 ms gaps. The late bytes must already be there when the read
    // starts, because a discard can only drop what has arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the rest has arrived
    sim.board().SetFaults(Faults{});
    // Cleared so that the check below cannot pass on a value left by an earlier row.
    value = 0;
    ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
    EXPECT_EQ(value, 0x0102);
  }
}

// A board that keeps sending its replies in pieces never has a late piece taken for a reply.
TEST_F(HwLayerTest, BoardThatKeepsSendingLateBytesNeverHasThemTaken) {
  sim.board().SetRegister(0, 0x14, 0x0102);
  std::uint16_t value = 0;
  // This connection has seen no whole acknowledgement yet, so the layer has nothing to compare the
  // first one-byte receive with and must still keep the two late bytes out of the read.
  sim.board().SetFaults(Faults{.splitPieceBytes = 1, .splitGapMs = 20});
  ASSERT_TRUE(hw.AccessRegister(1, 0, 0x100, &value));  // one byte; two more follow
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_EQ(value, 0x0102);
  // Two-byte pieces: the acknowledgement's first piece now has the length the board's whole
  // acknowledgements had before, and a read's reply comes in two receives.
  sim.board().SetFaults(Faults{.splitPieceBytes = 2, .splitGapMs = 20});
  // Repeated because the state left by one round decides how the next begins: a rule that judged
  // only by the latest acknowledgement length could pass once and fail later.
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(hw.AccessRegister(1, 0, 0x100, &value));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    value = 0;
    ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
    EXPECT_EQ(value, 0x0102) << "round " << k;
  }
}

// A reply in pieces, or one that arrives while the previous reply's tail is still coming, is
// joined and stays apart from its neighbours.
TEST_F(HwLayerTest, RepliesInPiecesStayApartFromTheirNeighbours) {
  for (int k = 0; k < 128; ++k) sim.board().SetEepromByte(0x500 + k, static_cast<std::uint8_t>(k));
  sim.board().SetRegister(0, 0x14, 0x0A0B);
  // The 128 data bytes need at least three pieces of 50, while a three-byte register reply fits in
  // one. Alternating the two makes a short reply follow directly on the tail of a long one.
  sim.board().SetFaults(Faults{.splitPieceBytes = 50, .splitGapMs = 5});
  std::array<std::uint8_t, 128> block{};
  std::uint16_t value = 0;
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(hw.ReadBlock(0, 0x500, block.data()));
    for (int k = 0; k < 128; ++k) ASSERT_EQ(block[k], k) << "round " << round;
    ASSERT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
    EXPECT_EQ(value, 0x0A0B) << "round " << round;
  }
}

// ---------------------------------------------------------------------------------------------
// Connection lifetime

TEST(HwLayerConnection, FreshLayerOwnsNoDescriptorAndCloseFails) {
  HwLayer hw;
  // A zero-initialised socket number would be descriptor 0, which belongs to the host; the invalid
  // marker keeps a first close from touching it.
  EXPECT_EQ(hw.sock, platform::kInvalidSocket);
  EXPECT_EQ(hw.Link(), HwLayer::LinkState::kClosed);
  EXPECT_FALSE(hw.CloseSocket());
  std::uint16_t value = 0;
  EXPECT_FALSE(hw.AccessRegister(0, 0, 0x14, &value));
}

TEST(HwLayerConnection, SecondCloseNeverClosesADescriptorReusedByTheHost) {
  SimulatedBoard sim;
  HwLayer hw;
  ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port()));
  // The number is noted before closing, because the test needs it to place the host's file exactly
  // where the socket was.
  const int old = hw.sock;
  sim.Stop();  // no board thread opens or closes descriptors from here on
  ASSERT_TRUE(hw.CloseSocket());
  // The host opens a file under the number just freed (POSIX reuses numbers at once; dup2
  // makes it certain).
  const int file = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(file, 0);
  // When open already returned the old number, dup2 is skipped and the file must stay open:
  // closing it would free the very descriptor the test is about. Otherwise the extra copy is
  // closed.
  const int reused = file == old ? file : ::dup2(file, old);
  if (file != old) ::close(file);
  ASSERT_EQ(reused, old);
  EXPECT_FALSE(hw.CloseSocket());
  // F_GETFD only queries the descriptor and returns -1 if it is not open, so it detects a wrong
  // close without disturbing the file.
  EXPECT_NE(::fcntl(reused, F_GETFD), -1) << "the host's descriptor was closed";
  ::close(reused);
}

TEST(HwLayerConnection, FailedConnectsAndReconnectsLeakNoSocket) {
  SimulatedBoard sim;
  HwLayer hw;
  // Counted after the board has started, so its listening socket is part of the baseline. The
  // failed attempts never reach the board, so a higher count afterwards can only be a socket the
  // layer kept.
  const int before = OpenDescriptorCount();
  // Nothing listens on this port of the board's address: the connection is refused.
  EXPECT_FALSE(hw.ConnectSocket(sim.address().c_str(), static_cast<std::uint16_t>(sim.port() + 1)));
  EXPECT_FALSE(hw.ConnectSocket("localhost", sim.port())) << "names are not looked up";
  // 300 does not fit in an address byte, so the text is refused as an address.
  EXPECT_FALSE(hw.ConnectSocket("300.1.2.3", sim.port()));
  EXPECT_FALSE(hw.IsOpen());
  EXPECT_EQ(OpenDescriptorCount(), before);

  // Each reconnect closes the earlier connection: the board sees them end.
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(hw.ConnectSocket(sim.address().c_str(), sim.port()));
  // Five connects must leave one connection open. The count is taken at the board and given time
  // to settle, because the closes reach it with a delay.
  EXPECT_EQ(sim.SettledConnections(1), 1);
  std::uint16_t value = 0;
  // The surviving connection has to be the newest one, the one this layer now sends on.
  EXPECT_TRUE(hw.AccessRegister(0, 0, 0x14, &value));
  EXPECT_TRUE(hw.CloseSocket());
  EXPECT_EQ(sim.SettledConnections(0), 0);
}

}  // namespace
}  // namespace vantor::transport
