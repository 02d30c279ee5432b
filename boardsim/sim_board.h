// The simulated board as a device: register file, EEPROM, devices behind the ports, module
// memory and a capture source, answering the library's 128-byte requests.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "boardsim/devices.h"
#include "boardsim/dividers.h"
#include "boardsim/log_limit.h"
#include "boardsim/modules.h"
#include "boardsim/profiles.h"
#include "boardsim/signal_model.h"
#include "boardsim/synth.h"
#include "transport/packets.h"

namespace vantor::boardsim {

inline constexpr int kBlocks = 16;
inline constexpr int kRegistersPerBlock = 2048;
inline constexpr int kModuleMemoryBytes = 256;

// One request as the board understood it.
struct RequestRecord {
  // Laid out by hand: kinds listed on two lines.
  // clang-format off
  enum class Kind { Register, Memory, Capture, SweepCapture, VerticalCapture, Module,
                    QuickSettings, Unknown };
  // clang-format on
  Kind kind = Kind::Unknown;
  bool write = false;
  std::uint16_t block = 0;        // register block
  std::uint16_t address = 0;      // register address
  std::uint16_t value = 0;        // value written (register writes)
  std::uint8_t subOperation = 0;  // block requests: request byte 1
  std::uint32_t memoryAddress = 0;
  std::array<std::uint8_t, transport::kRequestLength> bytes{};
};

// What a capture request asked for: sub-operation and request bytes 2, 3 and 4.
struct CaptureRequest {
  std::uint8_t subOperation;
  std::uint8_t channel;
  std::uint8_t first;  // chunk number, caller value or 0x7F
  std::uint8_t second;
};

using CaptureReply = std::array<std::uint8_t, transport::kReplyCapacity>;
// Answers a capture; returns nothing when it has no data (the board then answers zeros).
using CaptureSource = std::function<std::optional<CaptureReply>(const CaptureRequest&)>;

// Misbehaviour on request, counted from 1 since the faults were set.
struct Faults {
  int noReplyFrom = 0;      // request number that gets no reply (0: none)
  int noReplyCount = 1;     // how many requests from there on get none
  int closeAfter = 0;       // close the connection after answering this many (0: never)
  int splitPieceBytes = 0;  // send replies in pieces of this size (0: whole)
  int splitGapMs = 0;       // pause between pieces
  int delayMs = 0;          // pause before each reply
};

class SimBoard {
 public:
  explicit SimBoard(std::uint16_t model = 5283);
  ~SimBoard();
  SimBoard(const SimBoard&) = delete;
  SimBoard& operator=(const SimBoard&) = delete;

  // --- Set-up
  void ApplyProfile(const BoardProfile& profile);
  // Backs the EEPROM by a file: loads it when present (an absent file is an erased EEPROM),
  // and writes every change through, so the content survives a restart of the board.
  bool AttachEepromFile(const std::string& path);
  void SetDevicePresent(int port, bool present);
  // Device register 0 of the port: read-only identity (the default), absent or writable.
  void SetDeviceIdentity(int port, DeviceIdentity mode);
  // The next `count` reads of device register 0 on the port answer something other than the
  // identity (a device that answers the probe only after some retries).
  void FailNextDeviceProbes(int port, int count);
  void SetCaptureSource(CaptureSource source);
  // Scripted captures: the reply for one (sub-operation, channel, first byte).
  void ScriptCapture(std::uint8_t subOperation, std::uint8_t channel, std::uint8_t first,
                     const CaptureReply& reply);
  void SetFaults(const Faults& faults);
  // The signal model answers the lock register, the error counters and the captures it knows;
  // scripted captures and a capture source still win. Off until enabled.
  void EnableSignalModel(const SignalModelSettings& settings = {});
  void DisableSignalModel();
  // The model itself, for predictions and forcing; use it while no request is being served.
  SignalModel* Model() { return signalModel_.get(); }
  // Divider answers (dividers.cpp): what a port reports in RegDividerCalResult for the rate in
  // Mb/s last written to its RegDividerCalRate; a per-port default covers the other rates.
  void SetDividerAnswer(int port, std::uint16_t rateMbps, std::uint16_t divider);
  void SetDefaultDivider(int port, std::uint16_t divider);

  // --- State, for tests and the server
  std::uint16_t Register(int block, int address) const;
  void SetRegister(int block, int address, std::uint16_t value);
  std::uint8_t EepromByte(std::uint32_t address) const;
  void SetEepromByte(std::uint32_t address, std::uint8_t value);
  std::vector<std::uint8_t> EepromBytes(std::uint32_t address, std::size_t count) const;
  // Device registers by their full 16-bit numbers.
  std::uint16_t DeviceRegister(int port, int address) const;
  void SetDeviceRegister(int port, int address, std::uint16_t value);
  std::vector<DeviceAccess> DeviceLog() const;  // cleared with the request log
  // The PAM4 pattern memory of one lane (0 or 1) of the device on a port, decoded.
  Pam4LaneMemory Pam4Pattern(int port, int lane) const;
  std::vector<std::uint8_t> ModuleMemory(std::uint8_t first, std::uint8_t second) const;
  // Module memories behind the cages' address and data registers (boardsim/modules.h).
  void FitSfpModule(int cage, bool sfp = true);
  std::uint8_t ModuleByte(const ModuleSlot& slot, std::uint8_t address) const;
  void SetModuleByte(const ModuleSlot& slot, std::uint8_t address, std::uint8_t value);
  // The request log keeps the latest requests, at most the limit (0 keeps none), and counts
  // those it dropped, so that a board that runs for long does not grow without bound. The log
  // of the devices behind the ports and each synthesiser stream keep to the same limit.
  std::vector<RequestRecord> Log() const;
  void ClearLog();  // also clears the dropped count
  void SetLogLimit(std::size_t limit);
  std::size_t LogLimit() const;
  std::uint64_t DroppedLogRecords() const;
  // The clock synthesiser behind RegClockSynthAddress and RegClockSynthData of each block.
  std::vector<SynthWrite> SynthStream(int block) const;
  std::uint16_t SynthRegister(int block, std::uint16_t address) const;
  void ClearSynthStreams();  // also clears the dropped count
  std::uint64_t DroppedSynthWrites() const;

  // --- Serving: what to do with one request
  struct Response {
    std::vector<std::uint8_t> reply;  // empty together with !answer: no reply at all
    bool answer = true;
    bool closeAfterwards = false;
    int delayMs = 0;
    int pieceBytes = 0;
    int gapMs = 0;
  };
  Response Handle(const std::uint8_t* request);

 private:
  std::vector<std::uint8_t> HandleRegister(const std::uint8_t* request, RequestRecord& record);
  std::vector<std::uint8_t> HandleMemory(const std::uint8_t* request, RequestRecord& record);
  std::vector<std::uint8_t> HandleCapture(const std::uint8_t* request, RequestRecord& record);
  std::vector<std::uint8_t> HandleModule(const std::uint8_t* request, RequestRecord& record);
  void StoreEeprom(std::uint32_t address, std::uint8_t value);
  void Record(const RequestRecord& record);
  std::uint32_t SelectedEepromAddress(int block) const;
  // The divider answer of a port's RegDividerCalResult, if the test set one (dividers.cpp).
  std::optional<std::uint16_t> DividerResult(int block) const;

  mutable std::mutex mutex_;
  std::vector<std::uint16_t> registers_;  // kBlocks x kRegistersPerBlock
  std::vector<std::uint8_t> eeprom_;
  std::FILE* eepromFile_ = nullptr;
  PortDevices devices_;
  std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> modules_;
  ModuleMemories cages_;
  std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>, CaptureReply> scripted_;
  CaptureSource captureSource_;
  std::deque<RequestRecord> log_;
  std::size_t logLimit_ = kDefaultLogLimit;
  std::uint64_t droppedLogRecords_ = 0;
  Synthesiser synth_;
  Faults faults_;
  int requestCount_ = 0;
  std::unique_ptr<SignalModel> signalModel_;
  DividerAnswers dividers_;
};

}  // namespace vantor::boardsim
