// Board profiles: what a simulated board of each model answers in its identity registers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantor::boardsim {

struct PresetRegister {
  std::uint16_t block;
  std::uint16_t address;
  std::uint16_t value;
};

struct BoardProfile {
  std::uint16_t model;                  // RegBoardId
  std::uint16_t firmwareTenths;         // RegFirmwareRevision, 23 means 2.3
  std::uint16_t serial[4];              // RegSerialWord0..3
  std::uint16_t serialCheck;            // RegSerialCheck
  std::vector<PresetRegister> presets;  // revision markers and any other preset registers
};

// Every model the library knows, one profile each.
const std::vector<BoardProfile>& Profiles();

// The profile of a model, or nullptr when there is none.
const BoardProfile* FindProfile(std::uint16_t model);

}  // namespace vantor::boardsim
