// The rules every export of the patterns, PAM4 user pattern and clock outputs keeps: arguments
// outside their range are refused with nothing sent, cached or paused, and a board that is gone
// never reports success.
#include <functional>
#include <limits>
#include <string>

#include "pattern_fixture.h"

namespace vantor::board {
namespace {

using testsupport::SignalTest;

class RulesTest : public SignalTest {};

using Call = std::function<std::int32_t(std::uint8_t board)>;
struct NamedCall {
  std::string name;
  Call call;
};

const std::string kBinaryText(80, '1');
std::uint64_t gWord = 0;

TEST_F(RulesTest, ArgumentsOutOfRangeAreRefusedWithNothingSent) {
  constexpr int kMin = std::numeric_limits<int>::min();
  // A 32-bit 65538 must not become block 2 when narrowed to a register block.
  std::vector<NamedCall> cases;
  for (int channel : {-1, 16, 65538, kMin}) {
    const std::string c = " channel " + std::to_string(channel);
    cases.push_back({"SetPRBSPattern" + c,
                     [=](std::uint8_t b) { return APISetPRBSPattern(b, channel, 1, 0, 0, 0); }});
    cases.push_back({"SetTxUserPattern" + c,
                     [=](std::uint8_t b) { return APISetTxUserPattern(b, channel, 1); }});
    cases.push_back({"GetTxUserPattern" + c,
                     [=](std::uint8_t b) { return APIGetTxUserPattern(b, channel, &gWord); }});
    cases.push_back({"SetTxUserPattern12B" + c,
                     [=](std::uint8_t b) { return APISetTxUserPattern12B(b, channel, 1, 1); }});
    cases.push_back({"SetTxUserPatternPAM" + c,
                     [=](std::uint8_t b) { return APISetTxUserPatternPAM(b, channel, 1, 1, 1); }});
    cases.push_back({"SetPAM4UserDefinedPattern" + c, [=](std::uint8_t b) {
                       return std::int32_t{
                           APISetPAM4UserDefinedPattern(b, channel, kBinaryText.c_str(), 0)};
                     }});
  }
  for (int group : {-1, 4, 65536}) {
    cases.push_back({"TXReset group " + std::to_string(group),
                     [=](std::uint8_t b) { return APITXReset(b, group); }});
  }
  for (int block : {-1, 16, 65538, kMin}) {
    const std::string k = " block " + std::to_string(block);
    cases.push_back(
        {"ClockOut group" + k, [=](std::uint8_t b) { return APIClockOut(b, block, 1); }});
    cases.push_back({"ClockOut5491 setting" + k,
                     [=](std::uint8_t b) { return APIClockOut5491(b, 0, block, 0, 0); }});
    cases.push_back(
        {"ClockOut5491 a" + k, [=](std::uint8_t b) { return APIClockOut5491(b, 0, 0, block, 0); }});
    cases.push_back(
        {"ClockOut5528 mode" + k, [=](std::uint8_t b) { return APIClockOut5528(b, 0, block, 0); }});
    cases.push_back({"ClockOutVRQrevB source" + k,
                     [=](std::uint8_t b) { return APIClockOutVRQrevB(b, block, 0, 0); }});
    cases.push_back({"ClockOutVRQrevB out" + k,
                     [=](std::uint8_t b) { return APIClockOutVRQrevB(b, 0, block, 0); }});
  }
  for (int selection : {-1, 4, 11, kMin}) {
    const std::string s = " selection " + std::to_string(selection);
    cases.push_back(
        {"ClockOut12B" + s, [=](std::uint8_t b) { return APIClockOut12B(b, selection); }});
    for (int mode : {0, 2})
      cases.push_back({"ClockOut5882" + s + " mode " + std::to_string(mode),
                       [=](std::uint8_t b) { return APIClockOut5882(b, selection, mode); }});
  }
  cases.push_back({"GetTxUserPattern without a pointer",
                   [](std::uint8_t b) { return APIGetTxUserPattern(b, 0, nullptr); }});
  cases.push_back({"SetPAM4UserDefinedPattern without a text", [](std::uint8_t b) {
                     return std::int32_t{APISetPAM4UserDefinedPattern(b, 0, nullptr, 0)};
                   }});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    EXPECT_EQ(c.call(kBoard), 0);
    EXPECT_TRUE(sim->board().Log().empty()) << "nothing sent, nothing cached";
    EXPECT_TRUE(pauses.pauses().empty());
  }
  EXPECT_EQ(Board().ConfigureClockOut(4, 1), 0);
  EXPECT_EQ(APITXReset(32, 0), 0) << "no such board";
}

// Closed, or never connected: every call returns 0, also those that return 1 whatever their
// accesses gave on a board that answers.
TEST_F(RulesTest, GoneBoardNeverLooksLikeSuccess) {
  constexpr std::uint8_t kNeverConnected = 9;
  const NamedCall cases[] = {
      {"SetPRBSPattern", [](std::uint8_t b) { return APISetPRBSPattern(b, 1, 1, 0, 0, 0); }},
      {"TXReset", [](std::uint8_t b) { return APITXReset(b, 0); }},
      {"SetTxUserPattern", [](std::uint8_t b) { return APISetTxUserPattern(b, 1, 5); }},
      {"GetTxUserPattern", [](std::uint8_t b) { return APIGetTxUserPattern(b, 1, &gWord); }},
      {"SetTxUserPattern12B", [](std::uint8_t b) { return APISetTxUserPattern12B(b, 1, 5, 5); }},
      {"SetTxUserPatternPAM", [](std::uint8_t b) { return APISetTxUserPatternPAM(b, 1, 5, 5, 5); }},
      {"SetPAM4UserDefinedPattern",
       [](std::uint8_t b) {
         return std::int32_t{APISetPAM4UserDefinedPattern(b, 1, kBinaryText.c_str(), 0)};
       }},
      {"ClockOut", [](std::uint8_t b) { return APIClockOut(b, 1, 2); }},
      {"ClockOut6b", [](std::uint8_t b) { return APIClockOut6b(b, 0, 2); }},
      {"ClockOut12B", [](std::uint8_t b) { return APIClockOut12B(b, 1); }},
      {"ClockOut5882 mode 0", [](std::uint8_t b) { return APIClockOut5882(b, 1, 0); }},
      {"ClockOut5882 mode 2", [](std::uint8_t b) { return APIClockOut5882(b, 1, 2); }},
      {"ClockOut12A", [](std::uint8_t b) { return APIClockOut12A(b, 3, 1, 1); }},
      {"ClockOut5491", [](std::uint8_t b) { return APIClockOut5491(b, 2, 1, 1, 1); }},
      {"ClockOut5917", [](std::uint8_t b) { return APIClockOut5917(b, 1); }},
      {"ClockOut5528", [](std::uint8_t b) { return APIClockOut5528(b, 1, 1, 1); }},
      {"ClockOutVRQrevB", [](std::uint8_t b) { return APIClockOutVRQrevB(b, 1, 1, 1); }},
      {"TXClockOut_RateOverEight", [](std::uint8_t b) { return APITXClockOut_RateOverEight(b); }},
  };
  Board().channelLineRate[1] = 10.0;  // a rate with a divider band
  api::BoardAt(kNeverConnected)->channelLineRate[1] = 10.0;
  APIDisconnect(kBoard);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(kBoard), 0) << "closed connection";
    EXPECT_EQ(c.call(kNeverConnected), 0) << "never connected";
  }
}

}  // namespace
}  // namespace vantor::board
