// Hardware revision checks: the marker registers condensed into small integers, and the probe
// of the device behind a port.
#include <array>

#include "board/board.h"
#include "board/settle.h"
#include "model/models.h"
#include "registers/session.h"

namespace vantor::board {
namespace {

using transport::kRead;
using transport::kWrite;

// The device needs 50 ms to answer its identity.
constexpr std::uint32_t kDeviceProbePauseMs = 50;

std::uint32_t Bit(std::uint16_t word, int bit) { return (word >> bit) & 1u; }

// One revision register of block 0 into valueWord.
bool ReadRevisionRegister(Vantor_API& b, std::uint16_t address) {
  // A marker that did not arrive reads as 0, never as the bytes of an earlier reply: a stale
  // word could turn on a port remap or a revision the board does not have.
  if (b.hwLayer.AccessRegister(kRead, 0, address, &b.valueWord)) return true;
  b.valueWord = 0;
  return false;
}

// The check each model runs at connect, storing its out-values in the board's fields.
struct ConnectCheck {
  int model;
  void (*run)(Vantor_API& b);
};

std::uint32_t Field(std::int32_t v) { return static_cast<std::uint32_t>(v); }

const std::array<ConnectCheck, 6> kConnectChecks{{
    {model::kModel5846,
     [](Vantor_API& b) {
       std::uint32_t r = Field(b.revision12B);
       b.Check12B_EQLHVRevision(&r);  // stores revision12B itself
     }},
    {model::kModel5797,
     [](Vantor_API& b) {
       std::uint32_t r = Field(b.boardRevision);
       b.Check12A_CleanJitRevision(&r);
       b.boardRevision = static_cast<std::int32_t>(r);
     }},
    {model::kModel5882,
     [](Vantor_API& b) {
       std::uint32_t r = Field(b.revision12Brv2);
       b.Check12Brv2_CleanJitRevision(&r);
       b.revision12Brv2 = static_cast<std::int32_t>(r);
     }},
    {model::kModel5765,
     [](Vantor_API& b) {
       std::uint32_t r = 0, option = 0, option12 = 0, missing = 0;
       b.CheckVRQ_Revision(&r, &option, &option12, &missing);
       b.boardRevision = static_cast<std::int32_t>(r);
       // RemapPort reads this field: once it is set, port 3 goes to the register block of port 2.
       b.channel3OnPort2 = static_cast<std::int32_t>(option);
       b.vrqOptionFlag = static_cast<std::int32_t>(option12);
       b.vrqMarkerMissing = static_cast<std::int32_t>(missing);
     }},
    {model::kModel5984,
     [](Vantor_API& b) {
       std::uint32_t r = 0, port3 = 0, port1On0 = 0, bit7 = 0;
       b.Check6BRevision(&r, &port3, &port1On0, &bit7);
       b.revision6B = static_cast<std::int32_t>(r);
       b.port3Enabled = static_cast<std::int32_t>(port3);
       b.channel1OnPort0 = static_cast<std::int32_t>(port1On0);
       b.revision6BBit7 = static_cast<std::int32_t>(bit7);
     }},
    {model::kModel5619,
     [](Vantor_API& b) {
       // Model 5619 uses the check named after 5412: the variant comes from RegOptionCode and the
       // option from RegRevisionId0.
       std::uint32_t variant = 0, option = 0;
       b.Check5412Jit_Revision(&variant, &option);
       b.jitVariant = static_cast<std::int32_t>(variant);
       b.jitOption = static_cast<std::int32_t>(option);
     }},
}};

}  // namespace

// Selects by boardModel, so ReadBoardID must have run first, as it does in Connect. The checks'
// success results are dropped here.
void Vantor_API::RunRevisionCheckOfModel() {
  for (const auto& check : kConnectChecks)
    if (check.model == boardModel) check.run(*this);
}

bool Vantor_API::Check6BRevision(std::uint32_t* revision, std::uint32_t* port3,
                                 std::uint32_t* port1On0, std::uint32_t* bit7) {
  const bool ok = ReadRevisionRegister(*this, registers::RegRevisionBits);
  *revision = valueWord & registers::kRevisionBitsRevisionMask;
  *port3 = Bit(valueWord, registers::kRevisionBitsPort3);
  *port1On0 = Bit(valueWord, registers::kRevisionBitsPort1On0);
  *bit7 = Bit(valueWord, registers::kRevisionBitsBit7);
  return ok;
}

bool Vantor_API::CheckEQLRevision(std::uint32_t* value) {
  const bool ok = ReadRevisionRegister(*this, registers::RegRevisionId1);
  *value = valueWord;
  return ok;
}

bool Vantor_API::Check12B_EQLHVRevision(std::uint32_t* revision) {
  // A revision is built on every marker it reads: after a failed read it is the failure
  // value 0, as a marker that was not read.
  bool ok = ReadRevisionRegister(*this, registers::RegRevisionId0);
  std::uint32_t r = 2;
  if (valueWord == 0) {
    const bool second = ReadRevisionRegister(*this, registers::RegRevisionId1);
    ok = ok && second;
    r = valueWord == registers::kNewerRevisionMarker ? 1 : 0;
  }
  *revision = ok ? r : 0;
  revision12B = static_cast<std::int32_t>(*revision);
  return ok;
}

bool Vantor_API::Check12A_CleanJitRevision(std::uint32_t* revision) {
  bool ok = ReadRevisionRegister(*this, registers::RegRevisionId1);
  std::uint32_t r = 2;
  if (valueWord != registers::kNewerRevisionMarker) {
    const bool second = ReadRevisionRegister(*this, registers::RegRevisionId2);
    ok = ok && second;
    r = valueWord == registers::kNewerRevisionMarker ? 1 : 0;
  }
  *revision = ok ? r : 0;
  return ok;
}

bool Vantor_API::Check12Brv2_CleanJitRevision(std::uint32_t* revision) {
  bool ok = ReadRevisionRegister(*this, registers::RegRevisionId0);
  std::uint32_t r = 0;
  if (valueWord == 0) {
    const bool second = ReadRevisionRegister(*this, registers::RegRevisionId1);
    ok = ok && second;
    r = valueWord == registers::kNewerRevisionMarker ? 3 : 2;
  } else {
    const bool second = ReadRevisionRegister(*this, registers::RegRevisionId2);
    ok = ok && second;
    r = valueWord == registers::kNewerRevisionMarker ? 1 : 0;
  }
  *revision = ok ? r : 0;
  return ok;
}

bool Vantor_API::CheckVRQ_Revision(std::uint32_t* revision, std::uint32_t* option,
                                   std::uint32_t* option12, std::uint32_t* markerMissing) {
  const bool first = ReadRevisionRegister(*this, registers::RegRevisionId1);
  std::uint32_t r = valueWord == registers::kNewerRevisionMarker ? 1 : 0;
  const bool second = ReadRevisionRegister(*this, registers::RegRevisionId2);
  r += valueWord == registers::kNewerRevisionMarker ? 2 : 0;

  // The option read does not count: an option that did not arrive reads as code 0 (no option).
  ReadRevisionRegister(*this, registers::RegOptionCode);
  const std::uint32_t o =
      (valueWord == registers::kVrqOption12 || valueWord == registers::kVrqOption11) ? 1 : 0;
  const std::uint32_t o12 = valueWord == registers::kVrqOption12 ? 1 : 0;

  const bool third = ReadRevisionRegister(*this, registers::RegRevisionId3);
  // A failed marker read is no revision and no missing marker: every output is then 0.
  const bool ok = first && second && third;
  *revision = ok ? r : 0;
  *option = ok ? o : 0;
  *option12 = ok ? o12 : 0;
  *markerMissing = ok && valueWord != registers::kOldHardwareMarker ? 1 : 0;
  return ok;
}

bool Vantor_API::Check5412Jit_Revision(std::uint32_t* variant, std::uint32_t* option) {
  const bool first = ReadRevisionRegister(*this, registers::RegOptionCode);
  const std::uint32_t v = valueWord;
  const bool second = ReadRevisionRegister(*this, registers::RegRevisionId0);
  // The variant and option together name the board: after a failed read both are 0.
  const bool ok = first && second;
  *variant = ok ? v : 0;
  *option = ok ? valueWord : 0;
  return ok;
}

int Vantor_API::Check5412EVBRev(std::uint32_t* revision) {
  ReadRevisionRegister(*this, registers::RegRevisionId1);  // a failed read gives marker 0
  const std::uint16_t marker = valueWord;
  if (marker == registers::kEvaluationBoardMarker) {
    // An evaluation board whose mode did not arrive is no answer: the out-value and evbMode
    // stay as they were.
    if (!ReadRevisionRegister(*this, registers::RegRevisionId2)) return 0;
    *revision = valueWord;
    evbMode = valueWord;
  }
  return marker;
}

std::uint32_t Vantor_API::CheckBertJitisATE() {
  ReadRevisionRegister(*this, registers::RegRevisionId1);
  return valueWord == registers::kAteJitterBoardMarker ? 1 : 0;
}

bool Vantor_API::CheckDeviceId(std::uint16_t port) {
  regWord = 0;
  AccessBoardRegister(kWrite, port, registers::RegDeviceAddress, &regWord);
  AccessBoardRegister(kWrite, port, registers::RegDeviceData, &regWord);
  SettleBoard(*this, kDeviceProbePauseMs);
  AccessBoardRegister(kRead, port, registers::RegDeviceData, &regWord);
  if (regWord == registers::kDeviceIdentity) return true;
  regWord = 0;
  AccessBoardRegister(kWrite, port, registers::RegDaughterBoardFlag, &regWord);
  return false;
}

}  // namespace vantor::board
