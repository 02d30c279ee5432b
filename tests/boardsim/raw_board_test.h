// A test that talks to a simulated board through a bare transport, one register at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "transport/hw_layer.h"

namespace vantor::boardsim {

class RawBoardTest : public ::testing::Test {
 protected:
  void Write(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
    ASSERT_TRUE(hw.AccessRegister(transport::kWrite, block, address, &value));
  }
  std::uint16_t Read(std::uint16_t block, std::uint16_t address) {
    std::uint16_t value = 0;
    EXPECT_TRUE(hw.AccessRegister(transport::kRead, block, address, &value));
    return value;
  }
  transport::HwLayer hw;
};

}  // namespace vantor::boardsim
