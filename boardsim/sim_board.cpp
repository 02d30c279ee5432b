#include "boardsim/sim_board.h"

#include <algorithm>
#include <cstring>

#include "boardsim/eeprom_map.h"
#include "boardsim/register_map.h"

namespace vantor::boardsim {

using namespace vantor::transport;
using namespace regs;
using eeprom::kBlockSpan;
using eeprom::kSize;

namespace {

constexpr std::uint8_t kErasedByte = 0xFF;

// Register replies: byte 0 echoes the packet kind, bytes 1 and 2 carry the value.
std::vector<std::uint8_t> RegisterReply(std::uint16_t value) {
  // Low byte first: model 5283 is 0x14A3 and goes out as A3 14.
  return {kRegisterPacket, static_cast<std::uint8_t>(value & 0xFF),
          static_cast<std::uint8_t>(value >> 8)};
}

// As long as a register reply, with both value bytes 0. It also answers packet kinds and
// sub-operations that have no handler.
std::vector<std::uint8_t> Acknowledge() { return {kBlockPacket, 0, 0}; }

}  // namespace

SimBoard::SimBoard(std::uint16_t model)
    : registers_(kBlocks * kRegistersPerBlock, 0), eeprom_(kSize, kErasedByte) {
  if (const BoardProfile* p = FindProfile(model)) {
    ApplyProfile(*p);
  } else {
    registers_[RegBoardId] = model;
  }
}

SimBoard::~SimBoard() {
  if (eepromFile_ != nullptr) std::fclose(eepromFile_);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void SimBoard::ApplyProfile(const BoardProfile& profile) {
  std::lock_guard lock(mutex_);
  registers_[RegBoardId] = profile.model;
  registers_[RegFirmwareRevision] = profile.firmwareTenths;
  for (int k = 0; k < kSerialWords; ++k) registers_[RegSerialWord0 + k] = profile.serial[k];
  registers_[RegSerialCheck] = profile.serialCheck;
  for (const auto& p : profile.presets)
    registers_[p.block * kRegistersPerBlock + (p.address & kRegisterAddressMask)] = p.value;
}

// Loads an existing file into the image, or creates the file from the current image. Either way
// the whole image is then written out, so the file covers every address that StoreEeprom may seek
// to. Returns false if the file can be neither opened nor created, or if that write falls short.
bool SimBoard::AttachEepromFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (eepromFile_ != nullptr) std::fclose(eepromFile_);
  eepromFile_ = std::fopen(path.c_str(), "r+b");
  if (eepromFile_ != nullptr) {
    // Erased first, so that bytes of an earlier image do not show through behind a short file.
    std::fill(eeprom_.begin(), eeprom_.end(), kErasedByte);
    std::size_t n = std::fread(eeprom_.data(), 1, eeprom_.size(), eepromFile_);
    (void)n;  // a short file leaves the rest erased
  } else {
    eepromFile_ = std::fopen(path.c_str(), "w+b");
    if (eepromFile_ == nullptr) return false;
  }
  // Besides rewinding, this is the positioning call that C requires between reading and writing
  // one stream.
  std::fseek(eepromFile_, 0, SEEK_SET);
  bool ok = std::fwrite(eeprom_.data(), 1, eeprom_.size(), eepromFile_) == eeprom_.size();
  std::fflush(eepromFile_);
  return ok;
}

void SimBoard::SetDevicePresent(int port, bool present) {
  std::lock_guard lock(mutex_);
  if (port >= 0 && port < kBlocks) devices_.SetPresent(port, present);
}

void SimBoard::SetDeviceIdentity(int port, DeviceIdentity mode) {
  std::lock_guard lock(mutex_);
  if (port >= 0 && port < kBlocks) devices_.SetIdentity(port, mode);
}

void SimBoard::FailNextDeviceProbes(int port, int count) {
  std::lock_guard lock(mutex_);
  if (port >= 0 && port < kBlocks) devices_.FailNextProbes(port, count);
}

void SimBoard::SetCaptureSource(CaptureSource source) {
  std::lock_guard lock(mutex_);
  captureSource_ = std::move(source);
}

// The request's second selector is not part of the key. A reply stays in force for repeated
// requests until the same key is scripted again.
void SimBoard::ScriptCapture(std::uint8_t subOperation, std::uint8_t channel, std::uint8_t first,
                             const CaptureReply& reply) {
  std::lock_guard lock(mutex_);
  scripted_[{subOperation, channel, first}] = reply;
}

void SimBoard::EnableSignalModel(const SignalModelSettings& settings) {
  std::lock_guard lock(mutex_);
  signalModel_ =
      std::make_unique<SignalModel>(registers_[RegBoardId], settings, registers_, eeprom_);
}

void SimBoard::DisableSignalModel() {
  std::lock_guard lock(mutex_);
  signalModel_.reset();
}

// The count restarts, so noReplyFrom and closeAfter refer to requests handled after this call.
void SimBoard::SetFaults(const Faults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
  requestCount_ = 0;
}

// ---------------------------------------------------------------------------------------------
// State

std::uint16_t SimBoard::Register(int block, int address) const {
  std::lock_guard lock(mutex_);
  return registers_[(block % kBlocks) * kRegistersPerBlock + (address & kRegisterAddressMask)];
}

// Setting RegEepromAddress here moves the EEPROM selection, which is read from the cell. Setting
// RegDeviceAddress does not move the device selection, which is kept in deviceSelect_.
void SimBoard::SetRegister(int block, int address, std::uint16_t value) {
  std::lock_guard lock(mutex_);
  registers_[(block % kBlocks) * kRegistersPerBlock + (address & kRegisterAddressMask)] = value;
}

std::uint8_t SimBoard::EepromByte(std::uint32_t address) const {
  std::lock_guard lock(mutex_);
  return eeprom_[address % kSize];
}

void SimBoard::SetEepromByte(std::uint32_t address, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  StoreEeprom(address % kSize, value);
}

std::vector<std::uint8_t> SimBoard::EepromBytes(std::uint32_t address, std::size_t count) const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> out(count);
  for (std::size_t k = 0; k < count; ++k) out[k] = eeprom_[(address + k) % kSize];
  return out;
}

std::uint16_t SimBoard::DeviceRegister(int port, int address) const {
  std::lock_guard lock(mutex_);
  return devices_.Register(port, static_cast<std::uint16_t>(address));
}

void SimBoard::SetDeviceRegister(int port, int address, std::uint16_t value) {
  std::lock_guard lock(mutex_);
  devices_.SetRegister(port, static_cast<std::uint16_t>(address), value);
}

std::vector<DeviceAccess> SimBoard::DeviceLog() const {
  std::lock_guard lock(mutex_);
  return devices_.Log();
}

Pam4LaneMemory SimBoard::Pam4Pattern(int port, int lane) const {
  std::lock_guard lock(mutex_);
  return devices_.Pam4Memory(port, lane);
}

std::vector<std::uint8_t> SimBoard::ModuleMemory(std::uint8_t first, std::uint8_t second) const {
  std::lock_guard lock(mutex_);
  // find rather than [], so that looking at a module never accessed gives zeros without creating
  // an entry.
  auto it = modules_.find({first, second});
  return it == modules_.end() ? std::vector<std::uint8_t>(kModuleMemoryBytes, 0) : it->second;
}

void SimBoard::FitSfpModule(int cage, bool sfp) {
  std::lock_guard lock(mutex_);
  cages_.FitSfp(cage, sfp);
}

std::uint8_t SimBoard::ModuleByte(const ModuleSlot& slot, std::uint8_t address) const {
  std::lock_guard lock(mutex_);
  return cages_.Byte(slot, address);
}

void SimBoard::SetModuleByte(const ModuleSlot& slot, std::uint8_t address, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  cages_.SetByte(slot, address, value);
}

std::vector<RequestRecord> SimBoard::Log() const {
  std::lock_guard lock(mutex_);
  return {log_.begin(), log_.end()};
}

void SimBoard::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
  droppedLogRecords_ = 0;
  devices_.ClearLog();
}

void SimBoard::SetLogLimit(std::size_t limit) {
  std::lock_guard lock(mutex_);
  logLimit_ = limit;
  devices_.SetLogLimit(limit);
  synth_.SetStreamLimit(limit);
  while (log_.size() > logLimit_) {
    log_.pop_front();
    ++droppedLogRecords_;
  }
}

std::size_t SimBoard::LogLimit() const {
  std::lock_guard lock(mutex_);
  return logLimit_;
}

std::uint64_t SimBoard::DroppedLogRecords() const {
  std::lock_guard lock(mutex_);
  return droppedLogRecords_;
}

// Called with mutex_ held: the oldest record makes room for the newest.
void SimBoard::Record(const RequestRecord& record) {
  if (logLimit_ == 0) {
    ++droppedLogRecords_;
    return;
  }
  if (log_.size() >= logLimit_) {
    log_.pop_front();
    ++droppedLogRecords_;
  }
  log_.push_back(record);
}

std::vector<SynthWrite> SimBoard::SynthStream(int block) const {
  std::lock_guard lock(mutex_);
  return synth_.Stream(block % kBlocks);
}

std::uint16_t SimBoard::SynthRegister(int block, std::uint16_t address) const {
  std::lock_guard lock(mutex_);
  return synth_.Register(block % kBlocks, address);
}

void SimBoard::ClearSynthStreams() {
  std::lock_guard lock(mutex_);
  synth_.ClearStreams();
}

std::uint64_t SimBoard::DroppedSynthWrites() const {
  std::lock_guard lock(mutex_);
  return synth_.DroppedWrites();
}

// The address must already be below kEepromSize; callers wrap it. Flushing after each byte hands
// it to the system before the request is answered.
void SimBoard::StoreEeprom(std::uint32_t address, std::uint8_t value) {
  eeprom_[address] = value;
  if (eepromFile_ != nullptr) {
    std::fseek(eepromFile_, static_cast<long>(address), SEEK_SET);
    std::fputc(value, eepromFile_);
    std::fflush(eepromFile_);
  }
}

std::uint32_t SimBoard::SelectedEepromAddress(int block) const {
  return static_cast<std::uint32_t>(block) * kBlockSpan +
         registers_[block * kRegistersPerBlock + RegEepromAddress];
}

// ---------------------------------------------------------------------------------------------
// Serving

SimBoard::Response SimBoard::Handle(const std::uint8_t* request) {
  std::lock_guard lock(mutex_);
  RequestRecord record;
  std::memcpy(record.bytes.data(), request, kRequestLength);

  std::vector<std::uint8_t> reply;
  if (request[0] == kRegisterPacket) {
    reply = HandleRegister(request, record);
  } else if (request[0] == kBlockPacket) {
    record.subOperation = request[block::kSubOperation];
    switch (static_cast<BlockOp>(record.subOperation)) {
      case BlockOp::kMemory: reply = HandleMemory(request, record); break;
      case BlockOp::kCapture:
      case BlockOp::kSweepCapture:
      case BlockOp::kVerticalCapture: reply = HandleCapture(request, record); break;
      case BlockOp::kModule: reply = HandleModule(request, record); break;
      case BlockOp::kQuickSettings:
        record.kind = RequestRecord::Kind::QuickSettings;
        reply = Acknowledge();
        break;
      default: reply = Acknowledge(); break;
    }
    if (signalModel_) signalModel_->ForgetRecentRequests();
  } else {
    reply = Acknowledge();
  }
  Record(record);

  ++requestCount_;
  Response r;
  r.reply = std::move(reply);
  const Faults& f = faults_;
  if (f.noReplyFrom > 0 && requestCount_ >= f.noReplyFrom &&
      requestCount_ < f.noReplyFrom + f.noReplyCount) {
    r.answer = false;
    r.reply.clear();
  }
  r.closeAfterwards = f.closeAfter > 0 && requestCount_ >= f.closeAfter;
  r.delayMs = f.delayMs;
  r.pieceBytes = f.splitPieceBytes;
  r.gapMs = f.splitGapMs;
  return r;
}

std::vector<std::uint8_t> SimBoard::HandleRegister(const std::uint8_t* request,
                                                   RequestRecord& record) {
  const std::uint16_t word =
      static_cast<std::uint16_t>(request[reg::kWordLow] | (request[reg::kWordHigh] << 8));
  const std::uint16_t value =
      static_cast<std::uint16_t>(request[reg::kValueLow] | (request[reg::kValueHigh] << 8));
  const bool write = (word & kRegisterWriteBit) != 0;
  const int blk = (word >> kRegisterBlockShift) & (kRegisterBlockLimit - 1);
  const int address = word & kRegisterAddressMask;
  record.kind = RequestRecord::Kind::Register;
  record.write = write;
  record.block = static_cast<std::uint16_t>(blk);
  record.address = static_cast<std::uint16_t>(address);
  record.value = write ? value : 0;

  std::uint16_t& cell = registers_[blk * kRegistersPerBlock + address];
  if (signalModel_) {
    if (auto modelled = signalModel_->OnRegister(write, blk, address, value))
      return RegisterReply(*modelled);
  }
  const bool eepromBlock = blk < eeprom::kByteBlocks;

  if (address == RegEepromData && eepromBlock) {
    const std::uint32_t at = SelectedEepromAddress(blk);
    if (write) StoreEeprom(at, static_cast<std::uint8_t>(value & 0xFF));
    return RegisterReply(eeprom_[at]);
  }
  if (address == RegDeviceData) return RegisterReply(devices_.Access(blk, write, value));
  if (address == RegDividerCalResult && !write) {
    if (auto divider = DividerResult(blk)) return RegisterReply(*divider);
  }
  if (address == RegDeviceAddress && write) devices_.Select(blk, value);
  if (address == RegClockSynthAddress && write) synth_.Latch(blk, value);
  if (address == RegClockSynthData) {
    if (write) synth_.Write(blk, value);
    return RegisterReply(synth_.Read(blk));
  }
  const auto plain = [this](int b, int a) { return registers_[b * kRegistersPerBlock + a]; };
  if (auto byte = cages_.Access(registers_[RegBoardId], blk, address, write, value, plain))
    return RegisterReply(*byte);
  if (write) cell = value;
  return RegisterReply(cell);
}

std::vector<std::uint8_t> SimBoard::HandleMemory(const std::uint8_t* request,
                                                 RequestRecord& record) {
  std::uint32_t address = 0;
  for (int k = 0; k < 4; ++k)
    address |= static_cast<std::uint32_t>(request[block::kMemAddress + k]) << (8 * k);
  record.kind = RequestRecord::Kind::Memory;
  record.write = request[block::kMemDirection] == block::kDirectionWrite;
  record.memoryAddress = address;

  if (record.write) {
    // Only the bytes that fit the request are taken, whatever the length byte says.
    const int count = std::min<int>(request[block::kMemLength], block::kMemWriteMaxBytes);
    for (int k = 0; k < count; ++k)
      StoreEeprom((address + k) % kSize, request[block::kMemData + k]);
    return Acknowledge();
  }
  std::vector<std::uint8_t> reply(block::kMemoryBlockBytes);
  for (int k = 0; k < block::kMemoryBlockBytes; ++k) reply[k] = eeprom_[(address + k) % kSize];
  return reply;
}

std::vector<std::uint8_t> SimBoard::HandleCapture(const std::uint8_t* request,
                                                  RequestRecord& record) {
  const CaptureRequest c{request[block::kSubOperation], request[block::kCapChannel],
                         request[block::kCapFirst], request[block::kCapSecond]};
  switch (static_cast<BlockOp>(c.subOperation)) {
    case BlockOp::kSweepCapture: record.kind = RequestRecord::Kind::SweepCapture; break;
    case BlockOp::kVerticalCapture: record.kind = RequestRecord::Kind::VerticalCapture; break;
    default: record.kind = RequestRecord::Kind::Capture; break;
  }
  auto it = scripted_.find({c.subOperation, c.channel, c.first});
  if (it != scripted_.end()) return {it->second.begin(), it->second.end()};
  if (captureSource_) {
    if (auto reply = captureSource_(c)) return {reply->begin(), reply->end()};
  }
  if (signalModel_) {
    if (auto reply = signalModel_->OnCapture({c.subOperation, c.channel, c.first, c.second}))
      return {reply->begin(), reply->end()};
  }
  return std::vector<std::uint8_t>(kReplyCapacity, 0);
}

std::vector<std::uint8_t> SimBoard::HandleModule(const std::uint8_t* request,
                                                 RequestRecord& record) {
  record.kind = RequestRecord::Kind::Module;
  record.write = request[block::kModDirection] == block::kDirectionWrite;
  const int count = request[block::kModCount];
  // The first access to a selector pair, even a read, creates its memory, filled with zeros below.
  auto& memory = modules_[{request[block::kModFirstSelector], request[block::kModSecondSelector]}];
  if (memory.empty()) memory.assign(kModuleMemoryBytes, 0);
  if (record.write) {
    // Limited to the data bytes a request can carry. There is no offset: each write starts at byte
    // 0 and leaves the bytes after n as they were.
    const int n = std::min(count, block::kModuleMaxBytes);
    std::copy_n(request + block::kModData, n, memory.begin());
    return Acknowledge();
  }
  // A read of 0 bytes still gets a reply, as every request does.
  return std::vector<std::uint8_t>(memory.begin(), memory.begin() + std::max(count, 1));
}

}  // namespace vantor::boardsim
