// Session: identity, hardware variant and revision markers, EEPROM byte access and the indirect
// access to the device behind a port. Block 0 unless stated.
#pragma once

#include <cstdint>

namespace vantor::registers {

// --- Identity
inline constexpr std::uint16_t RegFirmwareRevision = 0x009;  // tenths: 23 means 2.3
inline constexpr std::uint16_t RegBoardId = 0x014;           // model number
inline constexpr std::uint16_t RegSerialWord0 = 0x015;       // serial bits 0-15
inline constexpr std::uint16_t RegSerialWord1 = 0x016;       // serial bits 16-31
inline constexpr std::uint16_t RegSerialWord2 = 0x017;       // long serial bits 32-47
inline constexpr std::uint16_t RegSerialWord3 = 0x018;       // long serial bits 48-63
inline constexpr std::uint16_t RegSerialCheck = 0x019;       // long when value / 5 == word 3

// --- Hardware variant: selects the form of the per-driver output-level sets
inline constexpr std::uint16_t RegHardwareVariant = 0x00E;
inline constexpr std::uint16_t kCubicSetsVariant = 3;  // models 5306 and 5953: cubic sets

// --- Hardware revision markers. On model 5984 block 0 0x01F-0x02A are its SFP registers
// (kSfpRegisters5984, periphery.h); 0x026 is RegQsfpRxCurrent on a QSFP cage's block.
inline constexpr std::uint16_t RegRevisionId0 = 0x01E;
inline constexpr std::uint16_t RegRevisionId1 = 0x01F;
inline constexpr std::uint16_t RegRevisionId2 = 0x020;
inline constexpr std::uint16_t RegOptionCode = 0x021;
inline constexpr std::uint16_t RegRevisionId3 = 0x026;
// Model 5984's revision bits; RegNoiseAmplitude (periphery.h) on the other models.
inline constexpr std::uint16_t RegRevisionBits = 0x039;

// Values the revision registers hold.
inline constexpr std::uint16_t kNewerRevisionMarker = 0xAA;
inline constexpr std::uint16_t kAteJitterBoardMarker = 0xCAFE;
inline constexpr std::uint16_t kEvaluationBoardMarker = 1;
inline constexpr std::uint16_t kOldHardwareMarker = 0xBADA;
inline constexpr std::uint16_t kVrqOption12 = 12;  // RegOptionCode of model 5765
inline constexpr std::uint16_t kVrqOption11 = 11;
inline constexpr std::uint16_t kFmVariantCode = 12;   // RegOptionCode of a model 5619 FM variant
inline constexpr std::uint16_t kFmVariantOption = 1;  // its RegRevisionId0

// RegRevisionBits of model 5984.
inline constexpr std::uint16_t kRevisionBitsRevisionMask = 0x3;
inline constexpr int kRevisionBitsPort3 = 2;
inline constexpr int kRevisionBitsPort1On0 = 6;
inline constexpr int kRevisionBitsBit7 = 7;

// --- EEPROM byte access: block 0 below 0x10000, block 1 from there (model/eeprom_map.h)
inline constexpr std::uint16_t RegEepromAddress = 0x00A;  // low 16 bits of the byte address
inline constexpr std::uint16_t RegEepromData = 0x00B;     // data byte in bits 0-7

// --- Device behind a port (block = port)
inline constexpr std::uint16_t RegDeviceAddress = 0x200;
inline constexpr std::uint16_t RegDeviceData = 0x201;
inline constexpr std::uint16_t RegDaughterBoardFlag = 0x22D;
inline constexpr std::uint16_t kDeviceIdentity = 5686;  // what device register 0 answers

}  // namespace vantor::registers
