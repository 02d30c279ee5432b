/*
 * Checks how a line rate in GHz becomes a list of prescaler and divider pairs with their clock
 * frequencies. GetConfiguration rebuilds the list held in the source object and returns the entry
 * at a zero-based index, or nothing; Candidates then reads that same list. The tests therefore
 * call GetConfiguration first, and what they find in the list belongs to the latest call.
 */
#include "clockplan/clock_source_552_12b.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vantor::clockplan {
namespace {

struct Candidate {
  int prescaler;
  int divider;
};

struct RateCase {
  double rateGHz;
  std::vector<Candidate> candidates;
};

const RateCase kRates[] = {
    {25.78125, {{4, 40}, {4, 42}, {8, 80}, {8, 84}}},
    {10.3125, {{4, 16}, {8, 32}}},
    {53.125, {{4, 84}, {8, 165}}},
    {2.58, {{4, 4}, {8, 8}}},  // 645 and 322.5 MHz: the upper window edges
    {2.43, {{4, 4}, {8, 8}}},  // 607.5 and 303.75 MHz: the lower window edges
    {1.0, {}},
};

TEST(ClockSource, ListsCandidatesInDividerOrder) {
  ClockSource_552_12B source;
  for (const RateCase& c : kRates) {
    SCOPED_TRACE(c.rateGHz);
    const auto first = source.GetConfiguration(c.rateGHz, 0);
    const auto list = source.Candidates();
    // The loop indexes the expected pairs by position, so a length mismatch has to end the test
    // first.
    ASSERT_EQ(list.size(), c.candidates.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].prescaler, c.candidates[i].prescaler) << i;
      EXPECT_EQ(list[i].divider, c.candidates[i].divider) << i;
      EXPECT_EQ(list[i].lineRate, c.rateGHz) << i;
      // Compared exactly, so the expected value multiplies before it divides; another order could
      // round differently.
      EXPECT_EQ(list[i].refClockMHz, c.rateGHz * 1000 / c.candidates[i].divider) << i;
      EXPECT_EQ(list[i].vcoMHz, list[i].refClockMHz * c.candidates[i].prescaler) << i;
    }
    ASSERT_EQ(first.has_value(), !c.candidates.empty());
    if (first) {
      EXPECT_EQ(first->divider, c.candidates[0].divider);
    }
  }
}

TEST(ClockSource, GivesTheCandidateAtTheIndex) {
  ClockSource_552_12B source;
  const auto third = source.GetConfiguration(25.78125, 2);
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(third->prescaler, 8);
  EXPECT_EQ(third->divider, 80);
  EXPECT_EQ(third->refClockMHz, 322.265625);
  EXPECT_EQ(third->vcoMHz, 2578.125);
}

TEST(ClockSource, ReportsNoCandidatePastTheList) {
  ClockSource_552_12B source;
  EXPECT_FALSE(source.GetConfiguration(25.78125, 4).has_value());
  EXPECT_EQ(source.Candidates().size(), 4u);  // the rebuilt list stays
  // The largest 32-bit index would turn into -1 if it were read as signed.
  EXPECT_FALSE(source.GetConfiguration(25.78125, 0xFFFFFFFFu).has_value());
  EXPECT_FALSE(source.GetConfiguration(1.0, 0).has_value());
}

TEST(ClockSource, RateThatIsNoPositiveNumberHasNoCandidate) {
  ClockSource_552_12B source;
  for (double rate : {std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(), -25.78125, 0.0, 1e308}) {
    // Puts two entries in the list, so that an empty list afterwards shows the bad rate cleared
    // it. 1e308 is finite, but its conversion to MHz overflows to infinity.
    source.GetConfiguration(10.3125, 0);
    EXPECT_FALSE(source.GetConfiguration(rate, 0).has_value()) << rate;
    EXPECT_TRUE(source.Candidates().empty()) << rate;
  }
}

TEST(ClockSource, EachCallReplacesTheList) {
  ClockSource_552_12B source;
  source.GetConfiguration(25.78125, 0);
  // Index 1 tells the lists apart: divider 32 here, 42 in the list of the call before.
  const auto second = source.GetConfiguration(10.3125, 1);
  EXPECT_EQ(source.Candidates().size(), 2u);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->divider, 32);
}

}  // namespace
}  // namespace vantor::clockplan
