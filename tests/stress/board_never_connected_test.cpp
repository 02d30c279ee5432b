// A board object that never met a board: every stress export that needs the board reports
// failure, and the loaders leave the caller's band values alone.
#include <functional>

#include "stress_fixture.h"

namespace vantor::stresstest {
namespace {

// Runs a table of stress exports on a board number whose object has just been reset and expects 0
// from each. One band array is shared by the cases and refilled before every call, so a loader
// that writes before it has failed is caught under its own case name. A second, connected board
// stays beside it, and the closing check proves that none of the calls reached it.
constexpr std::uint8_t kNeverConnected = 11;

TEST_F(StressTest, ExportsOfABoardNeverConnectedFail) {
  ASSERT_NO_FATAL_FAILURE(Start(model::kModel5412));  // a connected board beside it sees nothing
  testsupport::ResetBoardObject(Board(kNeverConnected));
  const std::uint8_t n = kNeverConnected;
  const std::vector<double> table(70, 1.0);
  const std::vector<std::int32_t> values(36, 1);
  double bands[20];
  // The exports return different integer types, so each call is wrapped to give a double and one
  // comparison with 0.0 serves them all.
  const struct Case {
    const char* name;
    std::function<double()> call;
  } cases[] = {
      {"PM enable", [&] { return APIPMEnable(n, 0, 1); }},
      {"stress enable", [&] { return APIEnableSJRJBUJ(n, 0, 1); }},
      {"PM frequency", [&] { return APISetPMFrequency(n, 0, 10.0); }},
      {"SJ amplitude", [&] { return APIPMSJAmplitude(n, 0, 10.0); }},
      {"RJ enable", [&] { return APIPMRJEnable(n, 0, 1); }},
      {"RJ amplitude", [&] { return APIPMRJAmplitude(n, 0, 10.0); }},
      {"AM enable", [&] { return APIAMEnable(n, 0, 1); }},
      {"AM RJ amplitude", [&] { return APIAMRJAmplitude(n, 0, 10.0); }},
      {"SJ table", [&] { return APIOptimizedSJ(n, 0, bands); }},
      {"RJ table", [&] { return APIOptimizedPMRJ(n, 0, bands); }},
      {"dynamic tables", [&] { return APILoadDynamicStressers(n, values.data()); }},
      {"dynamic start", [&] { return APIEnableDynamicStressers(n, 1, 2, 3, 1); }},
      {"BUJ enable", [&] { return APIEnableBUJ(n, 0, 1); }},
      {"BUJ frequency", [&] { return APISetBUJfreq(n, 0, 5); }},
      {"BUJ amplitude", [&] { return APISetBUJamplitude(n, 0, 5, 0); }},
      {"BUJ table", [&] { return APIOptimizedBUJ(n, 0, bands); }},
      {"BUJ save", [&] { return APISaveBUJCalibrationValues(n, 0, 2.0, table.data()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilling with -7.0 here, not once before the loop, keeps one case's stray write from being
    // blamed on the next.
    std::fill(std::begin(bands), std::end(bands), -7.0);
    EXPECT_EQ(c.call(), 0.0);
    EXPECT_TRUE(
        std::all_of(std::begin(bands), std::end(bands), [](double v) { return v == -7.0; }));
  }
  EXPECT_TRUE(Untouched());
}

}  // namespace
}  // namespace vantor::stresstest
