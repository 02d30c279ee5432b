// A transport of the library talking straight to a simulated board: register writes and reads
// that must succeed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "transport/hw_layer.h"

namespace vantor::boardsim {

class RegisterClientTest : public ::testing::Test {
 protected:
  void Write(std::uint16_t block, std::uint16_t address, std::uint16_t value) {
    ASSERT_TRUE(hw.AccessRegister(1, block, address, &value));
  }
  std::uint16_t Read(std::uint16_t block, std::uint16_t address) {
    std::uint16_t value = 0;
    EXPECT_TRUE(hw.AccessRegister(0, block, address, &value));
    return value;
  }
  transport::HwLayer hw;
};

}  // namespace vantor::boardsim
