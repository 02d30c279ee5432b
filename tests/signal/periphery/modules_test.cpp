// Pluggable modules through the exported interface: register sequences and conversions
// against the simulated module memories, the result flags, and the argument checks.
#include <cmath>
#include <cstring>

#include "model/models.h"
#include "periphery_fixture.h"

namespace vantor::testsupport {
namespace {

using boardsim::ModuleFamily;
using boardsim::ModuleSlot;
using namespace vantor::board;  // model numbers

constexpr std::uint16_t kCage = 3;

// ---------------------------------------------------------------------------------------------
// QSFP

using QsfpTest = PeripheryTest;

TEST_F(QsfpTest, MonitorsReadTheirRegisterOnTheCageInUnitsOf256) {
  struct Case {
    const char* name;
    bool (*call)(uint8_t, uint16_t, double*);
    std::uint16_t address;
  } cases[] = {
      {"3V3 current", APIQSFP_P3V3_Current_Monitor, 0x024},
      {"TX current", APIQSFP_Get_TX_Current, 0x025},
      {"RX current", APIQSFP_Get_RX_Current, 0x026},
      {"VCC", APIQSFP_GetVCC, 0x027},
      {"VCC TX", APIQSFP_Get_VCCTX, 0x028},
      {"VCC RX", APIQSFP_Get_VCCRX, 0x029},
  };
  Start(model::kModel5283);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sim().ClearLog();
    Sim().SetRegister(kCage, c.address, 840);
    double value = 0;
    EXPECT_TRUE(c.call(kBoard, kCage, &value));
    EXPECT_EQ(value, 3.28125);  // 840 / 256
    EXPECT_EQ(Accesses(), (std::vector{Rd(kCage, c.address)}));
    EXPECT_EQ(Board().transferOk, 1);
  }
}

TEST_F(QsfpTest, PinsAreReadAsFlagsAndWrittenOneOnlyForOne) {
  Start(model::kModel5283);
  for (std::uint16_t level : {0, 1, 5}) {
    SCOPED_TRACE(level);
    Sim().SetRegister(kCage, 0x02B, level);
    Sim().SetRegister(kCage, 0x02E, level);
    std::uint8_t present = 7, interrupt = 7;
    EXPECT_TRUE(APIQSFP_MODPRS(kBoard, kCage, &present));
    EXPECT_TRUE(APIQSFP_IntL(kBoard, kCage, &interrupt));
    EXPECT_EQ(present, level != 0);
    EXPECT_EQ(interrupt, level != 0);
  }
  struct Case {
    const char* name;
    bool (*call)(uint8_t, uint16_t, uint8_t);
    std::uint16_t address;
  } setters[] = {{"low power", APIQSFP_LPMODE, 0x02F},
                 {"reset", APIQSFP_RESET, 0x02C},
                 {"module select", APIQSFP_MODSEL, 0x02D}};
  for (const auto& c : setters) {
    SCOPED_TRACE(c.name);
    Sim().ClearLog();
    EXPECT_TRUE(c.call(kBoard, kCage, 1));
    EXPECT_TRUE(c.call(kBoard, kCage, 2));
    EXPECT_TRUE(c.call(kBoard, kCage, 0));
    EXPECT_EQ(Accesses(), (std::vector{Wr(kCage, c.address, 1), Wr(kCage, c.address, 0),
                                       Wr(kCage, c.address, 0)}));
  }
  Sim().ClearLog();
  EXPECT_TRUE(APIQSFP_SetPower(kBoard, kCage, 0x1234));
  EXPECT_TRUE(apiSetQsfpI2cControlExternal(kBoard, 9));
  EXPECT_TRUE(apiSetQsfpI2cControlExternal(kBoard, 0));
  EXPECT_EQ(Accesses(), (std::vector{Wr(kCage, 0x030, 0x1234), Wr(0, 0x03F, 1), Wr(0, 0x03F, 0)}));
}

TEST_F(QsfpTest, ModuleMemoryIsAddressedThenMovedOneByteAtATime) {
  Start(model::kModel5283);
  const ModuleSlot cage{ModuleFamily::Qsfp, kCage};
  EXPECT_TRUE(APIQSFP_SetRegister(kBoard, kCage, 100, 0x5A));
  EXPECT_EQ(Sim().ModuleByte(cage, 100), 0x5A);
  EXPECT_EQ(Sim().ModuleByte({ModuleFamily::Qsfp, 2}, 100), 0) << "another cage's module";
  std::uint16_t identifier = 0;
  EXPECT_TRUE(APIQSFP_GetRegister(kBoard, kCage, 0, &identifier));
  EXPECT_EQ(identifier, 0x11) << "the module's identifier byte";
  EXPECT_EQ(Accesses(), (std::vector{Wr(kCage, 0x022, 100), Wr(kCage, 0x023, 0x5A),
                                     Wr(kCage, 0x022, 0), Rd(kCage, 0x023)}));
}

TEST_F(QsfpTest, TemperatureIsBytes22And23ReadUnsigned) {
  struct Case {
    std::uint8_t msb, lsb;
    double celsius;
  } cases[] = {
      {0x19, 0x80, 25.5}, {0x00, 0x01, 1.0 / 256}, {0xFF, 0x00, 255.0}, {0x80, 0x00, 128.0}};
  Start(model::kModel5283);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.celsius);
    Sim().SetModuleByte({ModuleFamily::Qsfp, kCage}, 22, c.msb);
    Sim().SetModuleByte({ModuleFamily::Qsfp, kCage}, 23, c.lsb);
    double t = -1;
    EXPECT_TRUE(APIQSFP_Get_temperature(kBoard, kCage, &t));
    EXPECT_EQ(t, c.celsius);
  }
  Sim().ClearLog();
  double t = -1;
  APIQSFP_Get_temperature(kBoard, kCage, &t);
  EXPECT_EQ(Accesses(), (std::vector{Wr(kCage, 0x022, 22), Rd(kCage, 0x023), Wr(kCage, 0x022, 23),
                                     Rd(kCage, 0x023)}));
}

TEST_F(QsfpTest, FreshModuleShowsItsPresetTemperature) {
  Start(model::kModel5283);
  double t = 0;
  ASSERT_TRUE(APIQSFP_Get_temperature(kBoard, 0, &t));
  EXPECT_EQ(t, 25.5);
}

TEST_F(QsfpTest, TemperatureFailsWhenItsSecondByteIsLost) {
  Start(model::kModel5283);
  // The board answers the two accesses of the first byte and then goes away.
  Sim().SetFaults({.closeAfter = 2});
  double t = 0;
  EXPECT_FALSE(APIQSFP_Get_temperature(kBoard, kCage, &t));
  EXPECT_EQ(Board().transferOk, 0);
}

TEST_F(QsfpTest, BlockWriteOfAtMost119BytesAndBlockRead) {
  Start(model::kModel5283);
  std::uint8_t data[200];
  for (int k = 0; k < 200; ++k) data[k] = static_cast<std::uint8_t>(k + 1);
  EXPECT_TRUE(APIQSFP_Block_Write(kBoard, 1, 119, 2, data));
  auto memory = Sim().ModuleMemory(1, 2);
  EXPECT_TRUE(std::equal(data, data + 119, memory.begin()));
  ASSERT_EQ(Requests(), 1u);

  Sim().ClearLog();
  EXPECT_FALSE(APIQSFP_Block_Write(kBoard, 1, 120, 2, data));
  EXPECT_FALSE(APIQSFP_Block_Write(kBoard, 1, 255, 2, data));
  EXPECT_EQ(Requests(), 0u) << "a block that does not fit one request is not sent";

  std::uint8_t back[200] = {};
  EXPECT_TRUE(APIQSFP_Block_Read(kBoard, 1, 150, 2, back));
  EXPECT_TRUE(std::equal(data, data + 119, back));
  EXPECT_EQ(back[119], 0);
  EXPECT_EQ(back[150], 0) << "no more than count bytes written";
  const auto log = Sim().Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].bytes[3], 150);
  EXPECT_EQ(log[0].bytes[4], 1);
  EXPECT_EQ(log[0].bytes[5], 2);
}

// ---------------------------------------------------------------------------------------------
// SFP

using SfpTest = PeripheryTest;

struct SfpModel {
  int model;
  std::uint16_t block;  // of port 2
  std::uint16_t slave, address, data, txFault, rxLos, txDisable, present, rs0, rs1, current;
  std::uint16_t rateStatusBlock, currentBlock;
};
// Laid out by hand: one model per row.
// clang-format off
constexpr SfpModel kSfpModels[] = {
    {model::kModel5283, 2, 0x021, 0x022, 0x023, 0x030, 0x02F, 0x02E, 0x02B, 0x02C, 0x02D, 0x024, 2,
     2},
    {model::kModel5984, 0, 0x01F, 0x020, 0x021, 0x022, 0x023, 0x024, 0x025, 0x026, 0x027, 0x02A, 2,
     2},
};
// clang-format on
constexpr std::uint16_t kPort = 2;

TEST_F(SfpTest, RegisterSequencesOfEachModel) {
  for (const auto& m : kSfpModels) {
    SCOPED_TRACE(m.model);
    Start(static_cast<std::uint16_t>(m.model));
    if (m.model != model::kModel5984) Sim().FitSfpModule(kPort);
    const ModuleSlot slot{m.model == model::kModel5984 ? ModuleFamily::Sfp5984 : ModuleFamily::Sfp,
                          static_cast<std::uint8_t>(m.model == model::kModel5984 ? 0 : kPort),
                          0xA2};

    EXPECT_TRUE(APISFP_Set_Register(kBoard, kPort, 0x10, 0xA2, 7));
    EXPECT_EQ(Sim().ModuleByte(slot, 0x10), 7);
    std::uint16_t monitorMsb = 0;
    EXPECT_TRUE(APISFP_Get_Register(kBoard, kPort, 96, 0xA2, &monitorMsb));
    EXPECT_EQ(monitorMsb, 0x19) << "the module's temperature byte on slave 0xA2";
    std::uint16_t identifier = 0;
    EXPECT_TRUE(APISFP_Get_Register(kBoard, kPort, 0, 0xA0, &identifier));
    EXPECT_EQ(identifier, 0x03);
    EXPECT_EQ(Accesses(), (std::vector{Wr(m.block, m.slave, 0xA2), Wr(m.block, m.address, 0x10),
                                       Wr(m.block, m.data, 7), Wr(m.block, m.slave, 0xA2),
                                       Wr(m.block, m.address, 96), Rd(m.block, m.data),
                                       Wr(m.block, m.slave, 0xA0), Wr(m.block, m.address, 0),
                                       Rd(m.block, m.data)}));

    Sim().ClearLog();
    std::uint32_t slave = 0;
    EXPECT_TRUE(APISFP_Set_SlaveAddress(kBoard, 0x51, kPort));
    EXPECT_TRUE(APISFP_Read_SlaveAddress(kBoard, &slave, kPort));
    EXPECT_EQ(slave, 0x51u);
    EXPECT_TRUE(APISFP_TX_Disable(kBoard, 1, kPort));
    EXPECT_TRUE(APISFP_RS0_RateSelect(kBoard, 1, kPort));
    EXPECT_TRUE(APISFP_RS1_RateSelect(kBoard, 0, kPort));
    APISFP_TX_FaultStatus(kBoard, kPort);
    APISFP_RX_LOSStatus(kBoard, kPort);
    APISFP_TX_DisableStatus(kBoard, kPort);
    APISFP_Module_Present(kBoard, kPort);
    APISFP_RS0_RateStatus(kBoard, kPort);
    APISFP_RS1_RateStatus(kBoard, kPort);
    double current = 0;
    APISFP_Get_Current_sens(kBoard, &current, kPort);
    EXPECT_EQ(
        Accesses(),
        (std::vector{Wr(m.block, m.slave, 0x51), Rd(m.block, m.slave), Wr(m.block, m.txDisable, 1),
                     Wr(m.block, m.rs0, 1), Wr(m.block, m.rs1, 0), Rd(m.block, m.txFault),
                     Rd(m.block, m.rxLos), Rd(m.block, m.txDisable), Rd(m.block, m.present),
                     Rd(m.rateStatusBlock, m.rs0), Rd(m.rateStatusBlock, m.rs1),
                     Rd(m.currentBlock, m.current)}));
    APIDisconnect(kBoard);
  }
}

TEST_F(SfpTest, OlderNamesReachPortZeroAndSlaveA2) {
  Start(model::kModel5283);
  Sim().FitSfpModule(0);
  EXPECT_TRUE(APISFP_SetRegister(kBoard, 0x10, 5));
  std::uint16_t value = 0;
  EXPECT_TRUE(APISFP_GetRegister(kBoard, 0x10, &value));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(Sim().ModuleByte({ModuleFamily::Sfp, 0, 162}, 0x10), 5);
  std::uint32_t slave = 0;
  EXPECT_TRUE(APISFP_SetSlaveAddress(kBoard, 0x50));
  EXPECT_TRUE(APISFP_ReadSlaveAddress(kBoard, &slave));
  EXPECT_TRUE(APISFP_TXDisable(kBoard, 1));
  EXPECT_TRUE(APISFP_RS0RateSelect(kBoard, 1));
  EXPECT_TRUE(APISFP_RS1RateSelect(kBoard, 1));
  APISFP_TXFaultStatus(kBoard);
  APISFP_RXLOSStatus(kBoard);
  APISFP_ModulePresent(kBoard);
  double out = 0;
  APISFP_GetCurrent_sens(kBoard, &out);
  EXPECT_EQ(Accesses(),
            (std::vector{Wr(0, 0x021, 162), Wr(0, 0x022, 0x10), Wr(0, 0x023, 5), Wr(0, 0x021, 162),
                         Wr(0, 0x022, 0x10), Rd(0, 0x023), Wr(0, 0x021, 0x50), Rd(0, 0x021),
                         Wr(0, 0x02E, 1), Wr(0, 0x02C, 1), Wr(0, 0x02D, 1), Rd(0, 0x030),
                         Rd(0, 0x02F), Rd(0, 0x02B), Rd(0, 0x024)}));
  // Temperature and voltage exist on model 5984 alone: nothing is sent here.
  Sim().ClearLog();
  EXPECT_FALSE(APISFP_GetTemperature(kBoard, &out));
  EXPECT_FALSE(APISFP_GetVolt_sens(kBoard, &out));
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(SfpTest, PinStatesAndMonitorConversions) {
  Start(model::kModel5984);
  struct Pin {
    const char* name;
    bool (*call)(uint8_t, uint16_t);
    std::uint16_t block, address;
    bool at0, at1;  // result when the pin reads 0 and 1
  } pins[] = {
      {"TX fault", APISFP_TX_FaultStatus, 0, 0x022, false, true},
      {"RX LOS", APISFP_RX_LOSStatus, 0, 0x023, false, true},
      {"TX disable status", APISFP_TX_DisableStatus, 0, 0x024, true, false},
      {"present (active low)", APISFP_Module_Present, 0, 0x025, true, false},
      {"RS0 status", APISFP_RS0_RateStatus, kPort, 0x026, false, true},
      {"RS1 status", APISFP_RS1_RateStatus, kPort, 0x027, false, true},
  };
  for (const auto& p : pins) {
    SCOPED_TRACE(p.name);
    Sim().SetRegister(p.block, p.address, 0);
    EXPECT_EQ(p.call(kBoard, kPort), p.at0);
    Sim().SetRegister(p.block, p.address, 1);
    EXPECT_EQ(p.call(kBoard, kPort), p.at1);
  }
  Sim().SetRegister(0, 0x028, 0x1980);
  Sim().SetRegister(0, 0x029, 0x3380);
  Sim().SetRegister(kPort, 0x02A, 0x0C40);
  double t = 0, v = 0, i = 0;
  EXPECT_TRUE(APISFP_Get_Temperature(kBoard, 9, &t));
  EXPECT_TRUE(APISFP_Get_Volt_sens(kBoard, &v, 9));
  EXPECT_TRUE(APISFP_Get_Current_sens(kBoard, &i, kPort));
  EXPECT_EQ(t, 25.5);
  EXPECT_EQ(v, 51.0);
  EXPECT_EQ(i, 12.0);
}

TEST_F(SfpTest, TemperatureOnOtherModelsClearsTheFlagAndLeavesTheValue) {
  Start(model::kModel5283);
  Board().transferOk = 1;
  double t = 42.0;
  EXPECT_FALSE(APISFP_Get_Temperature(kBoard, 0, &t));
  EXPECT_EQ(t, 42.0);
  EXPECT_EQ(Board().transferOk, 0);
}

// ---------------------------------------------------------------------------------------------
// XFP

using XfpTest = PeripheryTest;

TEST_F(XfpTest, ModuleMemoryPinsAndSupplySense) {
  Start(model::kModel5283);
  EXPECT_TRUE(APIXFP_SetRegister(kBoard, 0x7F, 0x33));
  EXPECT_EQ(Sim().ModuleByte({ModuleFamily::Xfp}, 0x7F), 0x33);
  std::uint16_t identifier = 0;
  EXPECT_TRUE(APIXFP_GetRegister(kBoard, 0, &identifier));
  EXPECT_EQ(identifier, 0x06);
  Sim().SetRegister(0, 0x03F, 1);
  Sim().SetRegister(0, 0x040, 0);
  Sim().SetRegister(0, 0x041, 0x0102);
  EXPECT_EQ(APIXFP_RXLOSStatus(kBoard), 1u);
  EXPECT_EQ(APIXFP_TXFaultStatus(kBoard), 0u);
  EXPECT_EQ(APIXFP_ModulePresent(kBoard), 0x0102u) << "the pin word as read";
  EXPECT_TRUE(APIXFP_Interrupt(kBoard, 4));
  EXPECT_TRUE(APIXFP_TXDisable(kBoard, 1));
  EXPECT_EQ(APIXFP_ModuleSelection(kBoard, 2), 1u);
  EXPECT_EQ(APIXFP_PowerDown(kBoard, 3), 1u);
  double supply18 = 1.8, supply50 = 5.0;
  EXPECT_TRUE(APIXFP_GetVolt_sens(kBoard, 7, &supply18));
  EXPECT_TRUE(APIXFP_GetVolt_sens(kBoard, 8, &supply50));
  EXPECT_EQ(Accesses(),
            (std::vector{Wr(0, 0x03C, 0x7F), Wr(0, 0x03D, 0x33), Wr(0, 0x03C, 0), Rd(0, 0x03D),
                         Rd(0, 0x03F), Rd(0, 0x040), Rd(0, 0x041), Rd(0, 0x03E), Wr(0, 0x042, 1),
                         Wr(0, 0x043, 2), Wr(0, 0x044, 3), Wr(0, 0x045, 7), Wr(0, 0x046, 8)}));
}

// A supply without a sense register selects nothing: no success, whatever an earlier module
// operation left in the flag, and the flag stays.
TEST_F(XfpTest, AnotherSupplyWritesNothingAndReturnsFalse) {
  Start(model::kModel5283);
  double supply = 3.3;
  for (std::uint8_t flag : {0, 1}) {
    SCOPED_TRACE(int{flag});
    Board().transferOk = flag;
    EXPECT_FALSE(APIXFP_GetVolt_sens(kBoard, 1, &supply));
    EXPECT_EQ(Board().transferOk, flag);
  }
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(XfpTest, SupplySenseRefusesAPortOutsideTheBlocks) {
  Start(model::kModel5283);
  Board().transferOk = 1;
  for (std::uint16_t bad : {16, 0x8000, 0xFFFF}) {
    SCOPED_TRACE(bad);
    for (double supply : {1.8, 5.0, 3.3}) EXPECT_FALSE(APIXFP_GetVolt_sens(kBoard, bad, &supply));
  }
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Board().transferOk, 1) << "a refused call leaves the flag alone";
  double supply = 1.8;
  EXPECT_TRUE(APIXFP_GetVolt_sens(kBoard, 15, &supply));
  EXPECT_EQ(Accesses(), (std::vector{Wr(0, 0x045, 15)}));
}

// ---------------------------------------------------------------------------------------------
// Checks and a board that is gone

TEST_F(QsfpTest, CagesAndPortsOutsideTheBlocksAreRefusedBeforeAnythingIsSent) {
  Start(model::kModel5283);
  Board().transferOk = 1;
  double d = 0;
  std::uint8_t b = 0;
  std::uint16_t w = 0;
  std::uint32_t u = 0;
  for (std::uint16_t bad : {16, 17, 0x8000, 0xFFFF}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(APIQSFP_SetRegister(kBoard, bad, 0, 0));
    EXPECT_FALSE(APIQSFP_GetRegister(kBoard, bad, 0, &w));
    EXPECT_FALSE(APIQSFP_P3V3_Current_Monitor(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_MODPRS(kBoard, bad, &b));
    EXPECT_FALSE(APIQSFP_IntL(kBoard, bad, &b));
    EXPECT_FALSE(APIQSFP_LPMODE(kBoard, bad, 1));
    EXPECT_FALSE(APIQSFP_RESET(kBoard, bad, 1));
    EXPECT_FALSE(APIQSFP_MODSEL(kBoard, bad, 1));
    EXPECT_FALSE(APIQSFP_GetVCC(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_Get_VCCTX(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_Get_VCCRX(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_Get_temperature(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_Get_TX_Current(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_Get_RX_Current(kBoard, bad, &d));
    EXPECT_FALSE(APIQSFP_SetPower(kBoard, bad, 1));
    EXPECT_FALSE(APISFP_Read_SlaveAddress(kBoard, &u, bad));
    EXPECT_FALSE(APISFP_Set_SlaveAddress(kBoard, 1, bad));
    EXPECT_FALSE(APISFP_Set_Register(kBoard, bad, 0, 0xA2, 0));
    EXPECT_FALSE(APISFP_Get_Register(kBoard, bad, 0, 0xA2, &w));
    EXPECT_FALSE(APISFP_TX_FaultStatus(kBoard, bad));
    EXPECT_FALSE(APISFP_RX_LOSStatus(kBoard, bad));
    EXPECT_FALSE(APISFP_TX_Disable(kBoard, 1, bad));
    EXPECT_FALSE(APISFP_TX_DisableStatus(kBoard, bad));
    EXPECT_FALSE(APISFP_Module_Present(kBoard, bad));
    EXPECT_FALSE(APISFP_RS0_RateSelect(kBoard, 1, bad));
    EXPECT_FALSE(APISFP_RS1_RateSelect(kBoard, 1, bad));
    EXPECT_FALSE(APISFP_RS0_RateStatus(kBoard, bad));
    EXPECT_FALSE(APISFP_RS1_RateStatus(kBoard, bad));
    EXPECT_FALSE(APISFP_Get_Current_sens(kBoard, &d, bad));
  }
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Board().transferOk, 1) << "a refused call leaves the flag alone";
}

// The board-wide SFP monitors of model 5984 take the port as a 32-bit value and have no use for
// it; a port outside 0-15 is refused all the same, before the monitor is read.
TEST_F(SfpTest, MonitorsWithAWidePortRefusePortsOutsideTheBlocks) {
  Start(model::kModel5984);
  Board().transferOk = 1;
  for (std::uint32_t bad : {16u, 65538u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(bad);
    double t = 42.0, v = 42.0;
    EXPECT_FALSE(APISFP_Get_Temperature(kBoard, bad, &t));
    EXPECT_FALSE(APISFP_Get_Volt_sens(kBoard, &v, bad));
    EXPECT_EQ(t, 42.0);
    EXPECT_EQ(v, 42.0);
  }
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Board().transferOk, 1) << "a refused call leaves the flag alone";
}

TEST_F(QsfpTest, NullPointersAndBoardsPastTheTableFail) {
  Start(model::kModel5283);
  EXPECT_FALSE(APIQSFP_GetRegister(kBoard, 0, 0, nullptr));
  EXPECT_FALSE(APIQSFP_Get_temperature(kBoard, 0, nullptr));
  EXPECT_FALSE(APIQSFP_Block_Write(kBoard, 0, 1, 0, nullptr));
  EXPECT_FALSE(APIQSFP_Block_Read(kBoard, 0, 1, 0, nullptr));
  EXPECT_FALSE(APISFP_GetRegister(kBoard, 0, nullptr));
  EXPECT_FALSE(APISFP_ReadSlaveAddress(kBoard, nullptr));
  EXPECT_FALSE(APIXFP_GetVolt_sens(kBoard, 0, nullptr));
  EXPECT_FALSE(APIXFP_GetRegister(kBoard, 0, nullptr));
  double d = 0;
  EXPECT_FALSE(APIQSFP_GetVCC(32, 0, &d));
  EXPECT_FALSE(APISFP_ModulePresent(200));
  EXPECT_EQ(APIXFP_ModulePresent(32), 0u);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(QsfpTest, BoardThatIsGoneNeverLooksLikeSuccess) {
  Start(model::kModel5984);
  CloseConnection();
  double d = 0;
  std::uint8_t b = 0;
  std::uint16_t w = 0;
  std::uint32_t u = 0;
  const ExportCall calls[] = {
      {"QSFP_SetRegister", [&] { return !APIQSFP_SetRegister(kBoard, 0, 0, 0); }},
      {"QSFP_GetRegister", [&] { return !APIQSFP_GetRegister(kBoard, 0, 0, &w); }},
      {"QSFP_Get_temperature", [&] { return !APIQSFP_Get_temperature(kBoard, 0, &d); }},
      {"QSFP_MODPRS", [&] { return !APIQSFP_MODPRS(kBoard, 0, &b); }},
      {"QSFP_MODSEL", [&] { return !APIQSFP_MODSEL(kBoard, 0, 1); }},
      {"QSFP_GetVCC", [&] { return !APIQSFP_GetVCC(kBoard, 0, &d); }},
      {"QSFP_Block_Write", [&] { return !APIQSFP_Block_Write(kBoard, 0, 1, 0, &b); }},
      {"QSFP_Block_Read", [&] { return !APIQSFP_Block_Read(kBoard, 0, 1, 0, &b); }},
      {"SetQsfpI2cControlExternal", [&] { return !apiSetQsfpI2cControlExternal(kBoard, 1); }},
      {"SFP_Read_SlaveAddress", [&] { return !APISFP_Read_SlaveAddress(kBoard, &u, 0); }},
      {"SFP_Set_Register", [&] { return !APISFP_Set_Register(kBoard, 0, 0, 0xA2, 0); }},
      {"SFP_Get_Register", [&] { return !APISFP_Get_Register(kBoard, 0, 0, 0xA2, &w); }},
      {"SFP_TX_Disable", [&] { return !APISFP_TX_Disable(kBoard, 1, 0); }},
      {"SFP_Get_Temperature", [&] { return !APISFP_Get_Temperature(kBoard, 0, &d); }},
      {"SFP_Get_Volt_sens", [&] { return !APISFP_Get_Volt_sens(kBoard, &d, 0); }},
      {"SFP_Get_Current_sens", [&] { return !APISFP_Get_Current_sens(kBoard, &d, 0); }},
      {"XFP_SetRegister", [&] { return !APIXFP_SetRegister(kBoard, 0, 0); }},
      {"XFP_GetRegister", [&] { return !APIXFP_GetRegister(kBoard, 0, &w); }},
      {"XFP_Interrupt", [&] { return !APIXFP_Interrupt(kBoard, 1); }},
      {"XFP_TXDisable", [&] { return !APIXFP_TXDisable(kBoard, 1); }},
      {"XFP_ModuleSelection", [&] { return APIXFP_ModuleSelection(kBoard, 1) == 0; }},
      {"XFP_PowerDown", [&] { return APIXFP_PowerDown(kBoard, 1) == 0; }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.call());
  }
}

}  // namespace
}  // namespace vantor::testsupport
