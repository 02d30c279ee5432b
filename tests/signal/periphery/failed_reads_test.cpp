// Module, supply and CDR readers on a board that is gone: a read that failed hands back the
// reader's failure value (0, false, 0.0), whatever the pin's polarity, and never the word of
// an earlier reply; nothing reaches the board.
#include <functional>

#include "model/models.h"
#include "periphery_fixture.h"
#include "support/case_trace.h"
#include "support/gone_board.h"

namespace vantor::testsupport {
namespace {

using namespace vantor::board;  // model numbers

constexpr std::uint16_t kPort = 2;
constexpr double kUntouched = 77.0;  // what an output holds before the call

// One reader: what it handed back (its result, or what it wrote to its output), and the
// result when the reader also reports success apart from the value.
struct Handed {
  double value;
  bool succeeded = false;
};
struct Reader {
  const char* name;
  std::function<Handed(std::uint8_t board)> read;
};

template <typename T, typename Call>
Handed Output(Call call) {
  T out = static_cast<T>(kUntouched);
  const bool ok = call(&out);
  return {static_cast<double>(out), ok};
}
template <typename Call>
Handed Returned(Call call) {
  return {static_cast<double>(call())};
}

const Reader kReaders[] = {
    // QSFP, on the cage
    {"QSFP_GetRegister",
     [](std::uint8_t b) {
       return Output<std::uint16_t>([&](auto* o) { return APIQSFP_GetRegister(b, kPort, 0, o); });
     }},
    {"QSFP_P3V3_Current_Monitor",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_P3V3_Current_Monitor(b, kPort, o); });
     }},
    {"QSFP_MODPRS",
     [](std::uint8_t b) {
       return Output<std::uint8_t>([&](auto* o) { return APIQSFP_MODPRS(b, kPort, o); });
     }},
    {"QSFP_IntL",
     [](std::uint8_t b) {
       return Output<std::uint8_t>([&](auto* o) { return APIQSFP_IntL(b, kPort, o); });
     }},
    {"QSFP_GetVCC",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_GetVCC(b, kPort, o); });
     }},
    {"QSFP_Get_VCCTX",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_Get_VCCTX(b, kPort, o); });
     }},
    {"QSFP_Get_VCCRX",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_Get_VCCRX(b, kPort, o); });
     }},
    {"QSFP_Get_temperature",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_Get_temperature(b, kPort, o); });
     }},
    {"QSFP_Get_TX_Current",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_Get_TX_Current(b, kPort, o); });
     }},
    {"QSFP_Get_RX_Current",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APIQSFP_Get_RX_Current(b, kPort, o); });
     }},
    // SFP: the memory, the nine pin readers and the current monitor
    {"SFP_Read_SlaveAddress",
     [](std::uint8_t b) {
       return Output<std::uint32_t>([&](auto* o) { return APISFP_Read_SlaveAddress(b, o, kPort); });
     }},
    {"SFP_Get_Register",
     [](std::uint8_t b) {
       return Output<std::uint16_t>(
           [&](auto* o) { return APISFP_Get_Register(b, kPort, 0, 0xA2, o); });
     }},
    {"SFP_TX_FaultStatus",
     [](std::uint8_t b) { return Returned([&] { return APISFP_TX_FaultStatus(b, kPort); }); }},
    {"SFP_TXFaultStatus",
     [](std::uint8_t b) { return Returned([&] { return APISFP_TXFaultStatus(b); }); }},
    {"SFP_RX_LOSStatus",
     [](std::uint8_t b) { return Returned([&] { return APISFP_RX_LOSStatus(b, kPort); }); }},
    {"SFP_RXLOSStatus",
     [](std::uint8_t b) { return Returned([&] { return APISFP_RXLOSStatus(b); }); }},
    {"SFP_TX_DisableStatus (reads other than 1)",
     [](std::uint8_t b) { return Returned([&] { return APISFP_TX_DisableStatus(b, kPort); }); }},
    {"SFP_Module_Present (active low)",
     [](std::uint8_t b) { return Returned([&] { return APISFP_Module_Present(b, kPort); }); }},
    {"SFP_ModulePresent (active low)",
     [](std::uint8_t b) { return Returned([&] { return APISFP_ModulePresent(b); }); }},
    {"SFP_RS0_RateStatus",
     [](std::uint8_t b) { return Returned([&] { return APISFP_RS0_RateStatus(b, kPort); }); }},
    {"SFP_RS1_RateStatus",
     [](std::uint8_t b) { return Returned([&] { return APISFP_RS1_RateStatus(b, kPort); }); }},
    {"SFP_Get_Current_sens",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APISFP_Get_Current_sens(b, o, kPort); });
     }},
    {"SFP_GetCurrent_sens",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return APISFP_GetCurrent_sens(b, o); });
     }},
    // XFP
    {"XFP_GetRegister",
     [](std::uint8_t b) {
       return Output<std::uint16_t>([&](auto* o) { return APIXFP_GetRegister(b, 0, o); });
     }},
    {"XFP_RXLOSStatus",
     [](std::uint8_t b) { return Returned([&] { return APIXFP_RXLOSStatus(b); }); }},
    {"XFP_TXFaultStatus",
     [](std::uint8_t b) { return Returned([&] { return APIXFP_TXFaultStatus(b); }); }},
    {"XFP_ModulePresent",
     [](std::uint8_t b) { return Returned([&] { return APIXFP_ModulePresent(b); }); }},
    // Supplies and the CDR
    {"Power_ReadCurrent",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) { return apiPower_ReadCurrent(b, 0, o); });
     }},
    {"Power_ReadVoltage: voltage",
     [](std::uint8_t b) {
       return Output<double>([&](auto* o) {
         double tx = kUntouched, rx = kUntouched;
         return apiPower_ReadVoltage(b, 0, o, &tx, &rx);
       });
     }},
    {"Power_ReadVoltage: VCC TX and RX (the sum)",
     [](std::uint8_t b) {
       double voltage = kUntouched, tx = kUntouched, rx = kUntouched;
       const bool ok = apiPower_ReadVoltage(b, 0, &voltage, &tx, &rx);
       return Handed{tx + rx, ok};
     }},
    {"Power_GetEnabled (reads 0 when on)",
     [](std::uint8_t b) {
       return Output<std::uint8_t>([&](auto* o) { return apiPower_GetEnabled(b, 0, o); });
     }},
    {"CDR_GetLBW",
     [](std::uint8_t b) {
       return Output<std::uint16_t>([&](auto* o) { return apiCDR_GetLBW(b, 0, o); });
     }},
};

using FailedReadTest = GoneBoardTest;

TEST_F(FailedReadTest, ReadersOfABoardThatIsGoneHandBackTheFailureValue) {
  for (const auto& gone : kGoneBoards) {
    SCOPED_TRACE(gone.name);
    MakeGone(gone, model::kModel5283);
    for (const auto& r : kReaders) {
      SCOPED_TRACE(r.name);
      const Handed h = r.read(kBoard);
      EXPECT_EQ(h.value, 0.0);
      EXPECT_FALSE(h.succeeded);
    }
    EXPECT_EQ(Requests(), 0u) << "nothing reached the board";
  }
}

// Model 5984 keeps its SFP set on block 0, with a temperature and a voltage monitor of its own.
TEST_F(FailedReadTest, Model5984SfpReadersOfABoardThatIsGoneHandBackTheFailureValue) {
  const Reader readers[] = {
      {"SFP_Get_Temperature",
       [](std::uint8_t b) {
         return Output<double>([&](auto* o) { return APISFP_Get_Temperature(b, kPort, o); });
       }},
      {"SFP_Get_Volt_sens",
       [](std::uint8_t b) {
         return Output<double>([&](auto* o) { return APISFP_Get_Volt_sens(b, o, kPort); });
       }},
      {"SFP_Module_Present",
       [](std::uint8_t b) { return Returned([&] { return APISFP_Module_Present(b, kPort); }); }},
      {"SFP_TX_DisableStatus",
       [](std::uint8_t b) { return Returned([&] { return APISFP_TX_DisableStatus(b, kPort); }); }},
  };
  for (const auto& gone : kGoneBoards) {
    if (gone.how == GoneBoard::kNeverConnected) continue;  // a board of no model has no 5984 set
    SCOPED_TRACE(gone.name);
    MakeGone(gone, model::kModel5984);
    for (const auto& r : readers) {
      SCOPED_TRACE(r.name);
      const Handed h = r.read(kBoard);
      EXPECT_EQ(h.value, 0.0);
      EXPECT_FALSE(h.succeeded);
    }
    EXPECT_EQ(Requests(), 0u);
  }
}

// A reader whose accesses arrive in part: the QSFP temperature whose second byte is lost, and
// an SFP memory byte whose data read is lost after the slave and memory address went out.
TEST_F(FailedReadTest, ReadersThatLoseTheirLastAccessHandBackZero) {
  struct Case {
    const char* name;
    int answered;  // accesses the board answers before it closes
    std::function<Handed(std::uint8_t)> read;
    std::size_t sent;
  } cases[] = {
      {"QSFP temperature, second byte lost", 3,
       [](std::uint8_t b) {
         return Output<double>([&](auto* o) { return APIQSFP_Get_temperature(b, kPort, o); });
       },
       3},
      {"SFP memory byte, data lost", 2,
       [](std::uint8_t b) {
         return Output<std::uint16_t>(
             [&](auto* o) { return APISFP_Get_Register(b, kPort, 0, 0xA2, o); });
       },
       2},
      {"XFP memory byte, data lost", 1,
       [](std::uint8_t b) {
         return Output<std::uint16_t>([&](auto* o) { return APIXFP_GetRegister(b, 0, o); });
       },
       1},
      {"supply voltage, VCC RX lost", 2,
       [](std::uint8_t b) {
         double voltage = kUntouched, tx = kUntouched, rx = kUntouched;
         const bool ok = apiPower_ReadVoltage(b, 0, &voltage, &tx, &rx);
         EXPECT_EQ(voltage, 840 / 256.0) << "the reads that arrived keep their values";
         return Handed{rx, ok};
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartBoard(model::kModel5283);
    Sim().FitSfpModule(kPort);
    Sim().SetRegister(0, 0x037, 840);  // supply voltage
    ASSERT_TRUE(ConnectBoard());
    Forget();
    Sim().SetFaults({.closeAfter = c.answered});
    const Handed h = c.read(kBoard);
    EXPECT_EQ(h.value, 0.0);
    EXPECT_FALSE(h.succeeded);
    EXPECT_EQ(Requests(), c.sent);
    APIDisconnect(kBoard);
  }
}

// A supply switch has nothing to do on a board of fewer than four channels: done on a board
// that is connected, not on one never connected or gone.
TEST_F(FailedReadTest, SourceWithNoSupplyToSwitchNeedsAConnection) {
  Board().transferOk = 1;
  EXPECT_FALSE(apiPower_SetSource(kBoard, 0)) << "never connected";
  EXPECT_EQ(Board().transferOk, 0);
  StartBoard(model::kModel5217);  // two channels: no supply
  ASSERT_TRUE(ConnectBoard());
  Forget();
  EXPECT_TRUE(apiPower_SetSource(kBoard, 0));
  EXPECT_EQ(Requests(), 0u);
  APIDisconnect(kBoard);
  EXPECT_FALSE(apiPower_SetSource(kBoard, 0)) << "after Disconnect";
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::testsupport
