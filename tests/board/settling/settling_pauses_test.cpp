// Settling pauses follow only accesses that reached the board: every export that settles
// returns at once, with its failure result, on a board that was never connected, after
// Disconnect and on a connection the board has closed; on a board that answers it still
// settles.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/models.h"
#include "signal/line_rate/line_rate_fixture.h"
#include "support/case_trace.h"

namespace vantor::signal {
namespace {

using namespace vantor::board;

// Serves as the rate handed to most line-rate exports and as the text SetUp puts into the clock
// file names, so a loader asked for this rate looks for a file that exists. Changing it here
// changes both together.
constexpr double kRate = 10.3125;
// Most per-channel entries of the table act on this channel, so the enable list of the parallel
// eye has to switch on the same index.
constexpr int kChannel = 1;
// The table is built by a free function outside the fixture, so it carries its own copy of the
// board number. A static_assert in the first test stops the build if the two ever differ.
constexpr std::uint8_t kSettlingBoard = 5;  // the board of the fixture
constexpr bool kLocked = true;
// One clock file serves every loader: an input select, then more pairs than any fixed count
// reads and fewer than a counted file may hold.
constexpr int kClockFilePairs = kInputSelectDataLines5765;

// One export that settles, with the board model it settles on.
struct SettlingExport {
  // A label for the failure trace, not a lookup key: one export may appear twice under different
  // labels, as the "planner" entry does.
  const char* name;
  std::uint16_t model;
  bool locked;  // the error detector sees the signal model (the export needs a lock)
  // The exports return integers, bools or doubles. Converting each to double lets one comparison
  // with 0.0 cover them all, since false, 0 and 0u all become 0.0.
  std::function<double()> call;  // the export's result as a number: 0 is its failure value
};

// Room for the largest array an export of the table writes (the NRZ parallel eye: 4 x 32768).
constexpr int kArrayEntries = 131072;
// Shared by the whole table and overwritten from call to call. The tests look only at results,
// pauses and requests, never at what an export leaves here, so stale contents do no harm.
std::vector<double> x(kArrayEntries), y(kArrayEntries), ber(kArrayEntries);
double value;
double frequencies[4];

// Builds the table anew for each loop. The entries hold no connection of their own: a test must
// first bring the board into the wanted state for the entry's model, then invoke the call. A new
// export that settles needs an entry here to be covered by both tests.
std::vector<SettlingExport> SettlingExports() {
  constexpr std::uint8_t b = kSettlingBoard;
  // Refills the four values before every call. The export gets their addresses, so without the
  // refill a later run could start from whatever an earlier one left in them.
  const auto planned = [] {
    frequencies[0] = 50, frequencies[1] = 0, frequencies[2] = 50, frequencies[3] = 161.1328125;
    return &frequencies[0];
  };
  // Only channel 1 is enabled, the remaining entries being zero-initialised. Static storage keeps
  // the array valid after this function returns, when the stored lambda passes its address on.
  static const std::int32_t enabled[kChannels] = {0, 1};
  return {
      // Settings cache: 10 ms per byte written or read
      {"APISetPRBSPattern", model::kModel5283, false,
       [=] { return APISetPRBSPattern(b, kChannel, 3, 0, 0, 0); }},
      {"APISetTxUserPattern", model::kModel5283, false,
       [=] { return APISetTxUserPattern(b, kChannel, 0x12345); }},
      {"APISetTxUserPattern12B", model::kModel5846, false,
       [=] { return APISetTxUserPattern12B(b, kChannel, 1, 2); }},
      {"APIOutputLevel", model::kModel5283, false,
       [=] { return APIOutputLevel(b, kChannel, 400.0); }},
      {"APICML_OutputDriver", model::kModel5283, false,
       [=] { return APICML_OutputDriver(b, kChannel, 3.0); }},
      {"APIErrorInserationMode", model::kModel5283, false,
       [=] { return APIErrorInserationMode(b, kChannel, 1); }},
      {"APIErrorInsertion", model::kModel5283, false,
       [=] { return APIErrorInsertion(b, kChannel, 1); }},
      {"APIInnerEyeLevel", model::kModel5846, false,
       [=] { return APIInnerEyeLevel(b, kChannel, 10); }},
      {"APIPhaseSkew", model::kModel5283, false, [=] { return APIPhaseSkew(b, kChannel, 5.0); }},
      {"APIEnableInternalLoopbcak", model::kModel5283, false,
       [=] { return APIEnableInternalLoopbcak(b, 1); }},
      {"apiDFEEnable", model::kModel5283, false, [=] { return apiDFEEnable(b, kChannel, 0); }},
      {"APIDFESetValue", model::kModel5283, false, [=] { return APIDFESetValue(b, kChannel, 5); }},
      {"APIChangeBERPhase", model::kModel5283, false,
       [=] { return APIChangeBERPhase(b, kChannel, 10, 0); }},
      {"APIChangeBERPhaseAndOffset_pS_mV", model::kModel5283, false,
       [=] { return APIChangeBERPhaseAndOffset_pS_mV(b, kChannel, 50, 0); }},
      {"APISetPMFrequency", model::kModel5283, false,
       [=] { return APISetPMFrequency(b, kChannel, 1.0); }},
      {"APIPMRJEnable", model::kModel5283, false, [=] { return APIPMRJEnable(b, kChannel, 1); }},
      {"APIAMRJAmplitude", model::kModel5283, false,
       [=] { return APIAMRJAmplitude(b, kChannel, 1.0); }},
      {"APISetBUJfreq", model::kModel5283, false, [=] { return APISetBUJfreq(b, kChannel, 100); }},
      {"APISetBUJamplitude", model::kModel5283, false,
       [=] { return APISetBUJamplitude(b, kChannel, 10, 0); }},
      {"APISetFMFrequency", model::kModel5619, false, [=] { return APISetFMFrequency(b, 1.0); }},
      {"APISetFMAmplitude", model::kModel5619, false, [=] { return APISetFMAmplitude(b, 10); }},
      {"APISetVCOFrequency", model::kModel5619, false,
       [=] { return APISetVCOFrequency(b, 100.0); }},
      {"APIWriteStatusToEEProm", model::kModel5283, false,
       [=] { return APIWriteStatusToEEProm(b, 1, 50, 1.0); }},
      {"APIMonitor", model::kModel5283, false, [=] { return APIMonitor(b, kChannel, 9, &value); }},
      {"APIRestoreAllConfig", model::kModel5283, false, [=] { return APIRestoreAllConfig(b); }},
      {"APIClockOut", model::kModel5283, false, [=] { return APIClockOut(b, 0, 1); }},
      {"APIClockOut6b", model::kModel5984, false, [=] { return APIClockOut6b(b, 0, 0); }},
      {"APIClockOut12B", model::kModel5846, false, [=] { return APIClockOut12B(b, 0); }},
      {"APIClockOut12A", model::kModel5797, false, [=] { return APIClockOut12A(b, 0, 0, 0); }},
      {"APIClockOut5491", model::kModel5491, false, [=] { return APIClockOut5491(b, 0, 0, 0, 0); }},
      {"APIClockOut5528", model::kModel5528, false, [=] { return APIClockOut5528(b, 0, 0, 0); }},
      {"APIClockOutVRQrevB", model::kModel5765, false,
       [=] { return APIClockOutVRQrevB(b, 0, 0, 0); }},
      {"APIClockOut5882", model::kModel5882, false, [=] { return APIClockOut5882(b, 0, 0); }},
      // PAM4 measurements read the output level of their scale from the cache
      {"APIBathTubVerticalOffset_mv", model::kModel5846, false,
       [=] { return APIBathTubVerticalOffset_mv(b, kChannel, 10); }},
      {"APIGetVBathTub", model::kModel5846, kLocked,
       [=] { return APIGetVBathTub(b, kChannel, 0, x.data(), ber.data()); }},
      {"APIGetEyeparallel", model::kModel5846, false,
       [=] { return APIGetEyeparallel(b, enabled, 0, x.data(), y.data(), ber.data()); }},
      // Transmitter reset: 100 ms
      {"APITXReset", model::kModel5283, false, [=] { return APITXReset(b, 0); }},
      // Line rates: clock files settle 20 ms, divider-calibrated rates 100 ms and 50 ms a probe
      {"APILineRateConfiguration", model::kModel5283, false,
       [=] { return APILineRateConfiguration(b, kRate, 0); }},
      {"APILineRateConfiguration_VCOCalibration", model::kModel5283, false,
       [=] { return APILineRateConfiguration_VCOCalibration(b, kRate, 0); }},
      {"APILineRateConfiguration_5491", model::kModel5491, false,
       [=] { return APILineRateConfiguration_5491(b, kRate, kRate); }},
      {"APILineRateConfiguration_5917", model::kModel5917, false,
       [=] { return APILineRateConfiguration_5917(b, kRate); }},
      {"APILineRateConfiguration12EVB", model::kModel5412, false,
       [=] { return APILineRateConfiguration12EVB(b, kRate, 0); }},
      {"APILineRateConfiguration_17", model::kModel5953, false,
       [=] { return APILineRateConfiguration_17(b, kRate, 0, 0, 0, 0, 0, 0, 0, 0); }},
      {"APILineRateConfigurationBert12B", model::kModel5846, false,
       [=] { return APILineRateConfigurationBert12B(b, 0, kRate, kRate, 0, 1, 1); }},
      {"APILineRateConfigurationPPM", model::kModel5528, false,
       [=] { return APILineRateConfigurationPPM(b, kRate, 0); }},
      {"APILineRateConfiguration_5528", model::kModel5528, false,
       [=] { return APILineRateConfiguration_5528(b, kRate) ? 1 : 0; }},
      {"APILineRateConfigurationBert6B", model::kModel5984, false,
       [=] { return APILineRateConfigurationBert6B(b, kRate, 0); }},
      {"APIVRQLineRateConfigurationBert6B", model::kModel5984, false,
       [=] {
         // The refill happens inside the lambda, at call time; done while the table is built, it
         // would run only once per table.
         double* f = planned();
         return APIVRQLineRateConfigurationBert6B(b, kRate, 0, &f[0], &f[1], &f[2], &f[3]);
       }},
      {"APILineRateConfigurationBert12Brv2", model::kModel5882, false,
       [=] { return APILineRateConfigurationBert12Brv2(b, 0, kRate, kRate, 0, 0); }},
      {"APILineRateConfigurationBert12Brv2, planner", model::kModel5882, false,
       [=] { return APILineRateConfigurationBert12Brv2(b, 0, 25.78125, 0, 2, 0); }},
      // Divider calibration read back from the EEPROM: 10 ms per byte
      {"APIReadAvagoDividerCalibration", model::kModel5882, false,
       [=] { return APIReadAvagoDividerCalibration(b, 0, kRate); }},
      {"APIReadAvogoDividerCalibration", model::kModel5882, false,
       [=] { return APIReadAvogoDividerCalibration(b, 0, kRate); }},
  };
}

// Adds to the line-rate fixture the clock files the loaders need and a way to connect that also
// covers exports needing a locked error detector.
class SettlingTest : public LineRateTest {
 protected:
  // Entries without a lock take the inherited Connect. A failed ASSERT in here leaves only this
  // helper, so the calling test carries on with its entry.
  void ConnectFor(const SettlingExport& e) {
    if (!e.locked) return Connect(e.model);
    testsupport::ResetBoardObject(Board());
    StartBoard(e.model);
    // Comes after StartBoard, which provides the simulator for this model, and before connecting,
    // so the signal model is already on during the connection set-up.
    sim->EnableSignalModel();
    ASSERT_TRUE(ConnectBoard());
    ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
    Forget();
  }

  void SetUp() override {
    LineRateTest::SetUp();
    // Named by a single rate, for loaders that take one.
    WritePairFile(ClockRateText(kRate) + kClockFileExtension, kClockFilePairs, "1");
    // Named by the rate twice with the joiner between, for loaders given two rates, as in the
    // calls that pass kRate for both.
    WritePairFile(ClockRateText(kRate) + kClockRateJoiner + ClockRateText(kRate) +
                      kClockFileExtension,
                  kClockFilePairs, "1");
  }
};

// The counterpart of the test below: without it, an entry that never pauses at all would pass
// there and prove nothing. The result of the call is ignored, because only the pauses matter here.
TEST_F(SettlingTest, ABoardThatAnswersStillSettles) {
  static_assert(kSettlingBoard == kBoard);
  for (const auto& e : SettlingExports()) {
    SCOPED_TRACE(e.name);
    ConnectFor(e);
    e.call();
    EXPECT_FALSE(pauses.pauses().empty()) << "the export settles on a board that answers";
    APIDisconnect(kBoard);
  }
}

// Runs every export against each of the three states, with a fresh board per pair, so one entry's
// failure cannot carry over into the next.
TEST_F(SettlingTest, NothingSettlesOnAConnectionThatIsNotOpen) {
  enum class Fault { kNeverConnected, kDisconnected, kClosedByTheBoard };
  const struct {
    Fault fault;
    const char* name;
  } faults[] = {{Fault::kNeverConnected, "never connected"},
                {Fault::kDisconnected, "after Disconnect"},
                {Fault::kClosedByTheBoard, "closed by the board"}};
  for (const auto& f : faults) {
    for (const auto& e : SettlingExports()) {
      SCOPED_TRACE(std::string(f.name) + ": " + e.name);
      if (f.fault == Fault::kNeverConnected) {
        testsupport::ResetBoardObject(Board());
        StartBoard(e.model);
        // Setting the folders needs no connection. With the clock folder set, a zero result is not
        // merely due to an unconfigured folder.
        ASSERT_TRUE(APIConfigureApplication(kBoard, folder.c_str(), "", "", 0, 0));
      } else {
        ConnectFor(e);
        if (f.fault == Fault::kDisconnected) {
          APIDisconnect(kBoard);
        } else {
          // Unlike Disconnect, this ends the board's side only. The board object is not told and
          // has to find the close when the export first uses the connection.
          sim->Stop();
        }
      }
      // Connecting pauses too: 10 ms after each of the 8 byte reads of a cached rate, so a
      // 12-channel model records 96 such pauses. They must be dropped here, or the emptiness check
      // would count them against the export.
      pauses.Clear();
      EXPECT_EQ(e.call(), 0.0);
      EXPECT_TRUE(pauses.pauses().empty());
      // With no open socket nothing can reach the board, so its request count must be zero. The
      // third state is left out because the object still holds a connection when the call begins.
      if (f.fault != Fault::kClosedByTheBoard) {
        EXPECT_EQ(Requests(), 0u);
      }
      // Closes what the third state leaves open. In the other two there is nothing to close, so
      // the result is not checked.
      APIDisconnect(kBoard);
    }
  }
}

}  // namespace
}  // namespace vantor::signal
