// A board object that never met a board: every export of the error detector, the captures and
// the jitter analysis that needs the board reports failure and leaves the caller's arrays alone.
#include <functional>

#include "measurement_fixture.h"

namespace vantor::board {
namespace {

// A board number apart from the one StartModelled connects, so a call that reached the wrong board
// object would show up in the request count of the connected one.
constexpr std::uint8_t kNeverConnected = 11;
constexpr double kUntouched = -7.0;

class NeverConnectedTest : public MeasurementTest {
 protected:
  // The base fixture is set up first. The reset then clears whatever an earlier test in the same
  // process may have left in board object 11, and Refill gives both arrays their marker value.
  void SetUp() override {
    MeasurementTest::SetUp();
    testsupport::ResetBoardObject(Board(kNeverConnected));
    Refill();
  }
  void Refill() {
    std::fill(std::begin(a), std::end(a), kUntouched);
    std::fill(std::begin(b), std::end(b), kUntouched);
  }
  // Both arrays are checked over their full length, so a write past the points a capture normally
  // returns is found too. Comparing with == is exact here because -7.0 has an exact binary form.
  bool Untouched() const {
    auto all = [](const double* v) {
      return std::all_of(v, v + kArray, [](double d) { return d == kUntouched; });
    };
    return all(a) && all(b);
  }
  static constexpr int kArray = 1024;
  double a[kArray], b[kArray];
};

TEST_F(NeverConnectedTest, MeasurementExportsFailWithTheArraysAsTheyWere) {
  // A connected board beside it must not see any of these calls either.
  StartModelled(model::kModel5283);
  const std::uint8_t n = kNeverConnected;
  // The integer arrays are just places for the exports to write to. Their contents are not
  // examined: Untouched looks at a and b, which the calls reach through x and y.
  std::uint64_t u64a[kChannels], u64b[kChannels], u64c[kChannels];
  std::uint32_t u32[kChannels];
  const std::int32_t enabled[4] = {1, 1, 0, 0};
  double* x = a;
  double* y = b;
  // Every call is wrapped as a function returning double, so exports with integer and
  // floating-point results share one table and one comparison with 0.0.
  const struct Case {
    const char* name;
    std::function<double()> call;
    bool delivers = false;  // a failed register read still delivers the reply bytes as they stand
  } cases[] = {
      {"lock", [&] { return APIPRBSVerfication(n, 0); }},
      {"sync", [&] { return apiSyncPresent_noLOSync(n, 0); }},
      {"counter length", [&] { return APISetBERCounter(n, 1000); }},
      {"sampling point", [&] { return APIChangeBERPhase(n, 0, 1, 1); }},
      {"instant detailed", [&] { return apiDoInstantBERDetailed(n, x, u32); }},
      {"instant", [&] { return APIDoInstantBER(n, x); }},
      {"clear", [&] { return apiBERClearErrorCounters(n, 0); }},
      {"real time on", [&] { return APIRealTimeBEREnable(n, 1); }},
      {"real time off", [&] { return APIRealTimeBEREnable(n, 0); }},
      {"real time by channel", [&] { return apiRealTimeBEREnableByChannel(n, 1, 1); }},
      {"real time by group", [&] { return apiRealTimeBEREnableByQSFP(n, 5, 0); }},
      {"real time detailed",
       [&] { return apiReadRealTimeBERDetailed(n, u64a, u32, u64b, u64c, x); }},
      {"real time", [&] { return APIReadRealTimeBER(n, u64a, u32); }},
      {"real time FEC", [&] { return APIReadRealTimeBER_FEC(n, u64a, u64b, u32); }},
      {"vertical offset", [&] { return APIBathTubVerticalOffset(n, 0, 3); }},
      {"vertical offset mV", [&] { return APIBathTubVerticalOffset_mv(n, 0, 3); }},
      {"vertical bathtub", [&] { return APIGetVBathTub(n, 0, 0, x, y); }},
      {"bathtub", [&] { return APIGetBathTub(n, 0, x, y); }},
      {"histogram", [&] { return APIGetPam4Histogram(n, 0, x, y); }},
      {"signal to noise", [&] { return APIGetPam4SignalToNoiseRatio(n, 0, x); }, true},
      {"full sweep", [&] { return APIGetFullSweepBathTub(n, 0, 10, 0, 0, x, y); }},
      {"parallel", [&] { return APIGetBathTubparallel(n, enabled, x, y); }},
      {"sampling point in ps and mV", [&] { return APIChangeBERPhaseAndOffset_pS_mV(n, 0, 5, 5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled before each call, so values written by a case marked as delivering cannot fail the
    // cases after it.
    Refill();
    EXPECT_EQ(c.call(), 0.0);
    if (!c.delivers) {
      EXPECT_TRUE(Untouched());
    }
  }
  // Checked once after the loop: the count covers every case together, so one request sent to the
  // connected board by any of them fails here.
  EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace vantor::board
