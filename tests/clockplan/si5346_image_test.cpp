/*
 * Checks the list of register writes that programs an Si5346 clock chip. AppendRegisterImage picks
 * one of three templates of fixed bytes, puts the plan's fields and a byte that depends on the
 * board into it, and appends the result to a vector. The templates share one address order, so the
 * tests can compare images position by position. The last test gets its image from PlanClock
 * instead, which has to run before Image is read.
 */
#include "clockplan/si5346_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "clockplan/si5346_api.h"

namespace vantor::clockplan {
namespace {

// The Si5346 write order, as runs of consecutive addresses.
const std::pair<std::uint16_t, std::uint16_t> kAddressRuns[] = {
    {0x0B24, 0x0B25}, {0x000B, 0x000B}, {0x0016, 0x001A}, {0x002B, 0x003D}, {0x003F, 0x004F},
    {0x0051, 0x0069}, {0x0092, 0x0093}, {0x0095, 0x0096}, {0x0098, 0x0098}, {0x009A, 0x009B},
    {0x009D, 0x009E}, {0x00A0, 0x00A0}, {0x00A2, 0x00AC}, {0x0102, 0x0102}, {0x0112, 0x011B},
    {0x0126, 0x012F}, {0x013F, 0x0142}, {0x0202, 0x0206}, {0x0208, 0x022F}, {0x0231, 0x023E},
    {0x0240, 0x0246}, {0x0250, 0x0255}, {0x025C, 0x0261}, {0x026B, 0x0272}, {0x0302, 0x030B},
    {0x030D, 0x0316}, {0x0318, 0x0321}, {0x0323, 0x032C}, {0x0339, 0x0339}, {0x033B, 0x0352},
    {0x0402, 0x0402}, {0x0408, 0x0413}, {0x0415, 0x041F}, {0x0421, 0x042F}, {0x0431, 0x0434},
    {0x0436, 0x0439}, {0x0502, 0x0502}, {0x0508, 0x0513}, {0x0515, 0x051F}, {0x0521, 0x052F},
    {0x0531, 0x0534}, {0x0536, 0x0539}, {0x090E, 0x090E}, {0x0943, 0x0943}, {0x0949, 0x094A},
    {0x0A03, 0x0A05}, {0x0B44, 0x0B48}, {0x0B4A, 0x0B4A}, {0x0414, 0x0414}, {0x0514, 0x0514},
    {0x001C, 0x001C}, {0x0B24, 0x0B25},
};

// Distinct values in every field, so that a misplaced byte shows.
constexpr ImageFields kFields{
    .pA = 0x0605040302A1ULL,
    .pB = 0x0C0B0A0908B2ULL,
    .rFieldA = 0x030201,
    .rFieldB = 0x060504,
    .nNumeratorA = 0xFFFFFFFFFFFFULL,  // bits above 43 must not reach 0x0307
    .nDenominatorA = 0xA0000000ULL,
    .nNumeratorB = 0x0719999999ULL,
    .nDenominatorB = 0xA0000000ULL,
    .mNumeratorA = 625ULL << 31,
    .mDenominatorA = 1ULL << 31,
    .mNumeratorB = 0x37363534333231ULL,
    .mDenominatorB = 0x44434241ULL,
    .flagA = 6,
    .flagB = 2,
};

// Starts from an empty vector, so what comes back is exactly what one call appended. The default
// board is one for which template 0 writes 4 to 0x0040.
std::vector<RegisterWrite> Image(int templateIndex, int boardId = 5217,
                                 const ImageFields& fields = kFields) {
  std::vector<RegisterWrite> image;
  AppendRegisterImage(templateIndex, boardId, fields, image);
  return image;
}

// Values of `count` writes starting at the first write to `address`.
std::vector<std::uint16_t> Bytes(const std::vector<RegisterWrite>& image, std::uint16_t address,
                                 int count) {
  // Counts on by position in the list, not by address, which works while the requested bytes lie
  // in one run of kAddressRuns. An absent address gives an empty result, so the comparison fails
  // instead of reading past the end.
  std::vector<std::uint16_t> values;
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (image[i].address != address) continue;
    for (int k = 0; k < count && i + k < image.size(); ++k) values.push_back(image[i + k].value);
    // Stops at the first match, because 0x0B24 and 0x0B25 occur twice, at the start and at the
    // end.
    break;
  }
  return values;
}

using V = std::vector<std::uint16_t>;

TEST(RegisterImage, HasTheWriteOrderOfEveryTemplate) {
  std::vector<std::uint16_t> addresses;
  for (const auto& [first, last] : kAddressRuns) {
    // The run includes its last address. The counter is wider than 16 bits, so it could pass
    // 0xFFFF without wrapping back to 0.
    for (unsigned a = first; a <= last; ++a) addresses.push_back(static_cast<std::uint16_t>(a));
  }
  ASSERT_EQ(addresses.size(), kRegisterImageSize);
  for (int t = 0; t < kTemplateCount; ++t) {
    const auto image = Image(t);
    ASSERT_EQ(image.size(), kRegisterImageSize) << t;
    for (std::size_t i = 0; i < image.size(); ++i) {
      EXPECT_EQ(image[i].address, addresses[i]) << "template " << t << " entry " << i;
      // The value field has 16 bits, but a register takes one byte; a field that was not masked
      // would show here.
      EXPECT_LE(image[i].value, 0xFF) << "template " << t << " entry " << i;
    }
  }
}

TEST(RegisterImage, StartsAndEndsTheSameInEveryTemplate) {
  // Both parts write 0x0B24 and 0x0B25, with different values, so they are compared by position
  // from each end; a lookup by address would find the first pair twice.
  const std::vector<RegisterWrite> head = {{0x0B24, 0xD8}, {0x0B25, 0x00}};
  const std::vector<RegisterWrite> tail = {
      {0x0414, 0x01}, {0x0514, 0x01}, {0x001C, 0x01}, {0x0B24, 0xDB}, {0x0B25, 0x02}};
  for (int t = 0; t < kTemplateCount; ++t) {
    const auto image = Image(t);
    EXPECT_EQ(std::vector<RegisterWrite>(image.begin(), image.begin() + 2), head) << t;
    EXPECT_EQ(std::vector<RegisterWrite>(image.end() - 5, image.end()), tail) << t;
  }
}

TEST(RegisterImage, UnknownTemplateAppendsNothing) {
  // One step outside either end of the range 0 to 2; an unknown index must not leave a partial
  // image.
  EXPECT_TRUE(Image(3).empty());
  EXPECT_TRUE(Image(-1).empty());
}

TEST(RegisterImage, CarriesTheFixedRowsOfEachTemplate) {
  struct Row {
    std::uint16_t address;
    // Indexed by template, so a new template needs another column here.
    std::uint16_t value[3];
  };
  const Row rows[] = {
      {0x000B, {0x6C, 0x6C, 0x6C}}, {0x0018, {0xAA, 0xAA, 0x77}}, {0x002C, {0x05, 0x05, 0x08}},
      {0x0117, {0x01, 0x02, 0x01}}, {0x020E, {0x01, 0x01, 0x00}}, {0x0222, {0x01, 0x01, 0x00}},
      {0x022C, {0x00, 0x00, 0x01}}, {0x0421, {0x03, 0x23, 0x23}}, {0x0432, {0x42, 0x56, 0x56}},
      {0x0521, {0x03, 0x33, 0x33}}, {0x0A04, {0x03, 0x00, 0x00}}, {0x0B44, {0x3F, 0x1F, 0x1F}},
  };
  for (int t = 0; t < kTemplateCount; ++t) {
    const auto image = Image(t);
    for (const Row& row : rows) {
      EXPECT_EQ(Bytes(image, row.address, 1), V{row.value[t]})
          << "template " << t << " address " << std::hex << row.address;
    }
    // Parentheses make eight zeros here; braces would make the two values 8 and 0.
    EXPECT_EQ(Bytes(image, 0x026B, 8), V(8, 0)) << t;
  }
}

TEST(RegisterImage, TemplatesZeroAndOneDifferInSevenRows) {
  const auto zero = Image(0);
  const auto one = Image(1);
  std::vector<std::uint16_t> differing;
  for (std::size_t i = 0; i < zero.size(); ++i) {
    // Equal positions hold equal addresses in both images, so comparing the values is enough.
    if (zero[i].value != one[i].value) differing.push_back(zero[i].address);
  }
  // 0x0040 is in the list because the default board gives 4 in template 0, while template 1 writes
  // 2.
  EXPECT_EQ(differing, (V{0x0040, 0x0117, 0x0421, 0x0432, 0x0521, 0x0A04, 0x0B44}));
}

// Template 2 differs from template 0 in 76 rows and from template 1 in 72: its 54 and 50 fixed
// values, plus the 22 rows of the board byte, the flags and the P fields, where the plan's values
// (all bytes nonzero here) meet template 2's own.
TEST(RegisterImage, TemplateTwoDiffersInItsKnownNumberOfRows) {
  ImageFields fields = kFields;
  // The default 2 equals template 2's own flag bytes at 0x0126 and 0x012B and would hide those two
  // rows. With 6 the 22 rows add up: 1 board byte, 3 flag bytes and 3 P fields of 6 bytes each.
  fields.flagB = 6;
  const auto two = Image(2, 5217, fields);
  for (const auto& [t, count] : {std::pair{0, 76}, std::pair{1, 72}}) {
    const auto other = Image(t, 5217, fields);
    int differing = 0;
    // Each comparison adds 0 or 1 to the count.
    for (std::size_t i = 0; i < two.size(); ++i) differing += two[i].value != other[i].value;
    EXPECT_EQ(differing, count) << "template " << t;
  }
}

TEST(RegisterImage, OofReferenceByBoardAndTemplate) {
  for (int board : {5917, 5528, 5654}) EXPECT_EQ(Bytes(Image(0, board), 0x0040, 1), V{0}) << board;
  // Board 0 stands for an id without a rule of its own and gets the same 4 as the listed ones.
  for (int board : {5217, 5412, 0}) EXPECT_EQ(Bytes(Image(0, board), 0x0040, 1), V{4}) << board;
  // Templates 1 and 2 keep their own byte even for a board that changes template 0.
  EXPECT_EQ(Bytes(Image(1, 5917), 0x0040, 1), V{2});
  EXPECT_EQ(Bytes(Image(2, 5917), 0x0040, 1), V{3});
}

TEST(RegisterImage, PlacesEveryFieldLittleEndian) {
  for (int t = 0; t < kTemplateCount; ++t) {
    SCOPED_TRACE(t);
    const auto image = Image(t);
    // The three bytes of 0x030201 go out lowest first, and the field is written twice in a row.
    EXPECT_EQ(Bytes(image, 0x0250, 6), (V{0x01, 0x02, 0x03, 0x01, 0x02, 0x03}));
    EXPECT_EQ(Bytes(image, 0x025C, 6), (V{0x04, 0x05, 0x06, 0x04, 0x05, 0x06}));
    // The numerator has 44 bits: of the 48 ones passed in, the top byte keeps its low half, 0x0F.
    EXPECT_EQ(Bytes(image, 0x0302, 6), (V{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    EXPECT_EQ(Bytes(image, 0x0308, 4), (V{0x00, 0x00, 0x00, 0xA0}));
    EXPECT_EQ(Bytes(image, 0x030D, 6), (V{0x99, 0x99, 0x99, 0x19, 0x07, 0x00}));
    EXPECT_EQ(Bytes(image, 0x0313, 4), (V{0x00, 0x00, 0x00, 0xA0}));
    // 625 shifted left by 31 is 0x13880000000, which fills seven bytes as 00 00 00 80 38 01 00.
    // Over the denominator 2^31 it stands for the ratio 625.
    EXPECT_EQ(Bytes(image, 0x0415, 7), (V{0x00, 0x00, 0x00, 0x80, 0x38, 0x01, 0x00}));
    EXPECT_EQ(Bytes(image, 0x041C, 4), (V{0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(Bytes(image, 0x0515, 7), (V{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}));
    EXPECT_EQ(Bytes(image, 0x051C, 4), (V{0x41, 0x42, 0x43, 0x44}));
  }
}

TEST(RegisterImage, TemplatesZeroAndOneTakePAndFlagsFromThePlan) {
  for (int t : {0, 1}) {
    SCOPED_TRACE(t);
    const auto image = Image(t);
    // The first flag goes to one register, the second to two; the values 6 and 2 show which is
    // which.
    EXPECT_EQ(Bytes(image, 0x0112, 1), V{6});
    EXPECT_EQ(Bytes(image, 0x0126, 1), V{2});
    EXPECT_EQ(Bytes(image, 0x012B, 1), V{2});
    EXPECT_EQ(Bytes(image, 0x0208, 6), (V{0xA1, 0x02, 0x03, 0x04, 0x05, 0x06}));
    EXPECT_EQ(Bytes(image, 0x021C, 6), (V{0xB2, 0x08, 0x09, 0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(Bytes(image, 0x0226, 6), V(6, 0));
  }
}

TEST(RegisterImage, TemplateTwoTakesPOfDspllBThroughIn3) {
  ImageFields fields = kFields;
  // Differs from the 2 expected at all three flag registers below, so a plan value that slipped
  // into template 2 would be seen.
  fields.flagB = 6;
  const auto image = Image(2, 5217, fields);
  EXPECT_EQ(Bytes(image, 0x0226, 6), (V{0xB2, 0x08, 0x09, 0x0A, 0x0B, 0x0C}));
  // The place where templates 0 and 1 put this field stays zero, and 0x0208 holds the fixed 0x64
  // instead of the plan's value for A.
  EXPECT_EQ(Bytes(image, 0x021C, 6), V(6, 0));
  EXPECT_EQ(Bytes(image, 0x0208, 6), (V{0x64, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(image, 0x0112, 1), V{2});
  EXPECT_EQ(Bytes(image, 0x0126, 1), V{2});
  EXPECT_EQ(Bytes(image, 0x012B, 1), V{2});
}

TEST(RegisterImage, AppendsAfterWhatIsThere) {
  // An address outside the write order, so the old entry cannot be mistaken for part of the image.
  std::vector<RegisterWrite> image = {{0x1234, 0x56}};
  AppendRegisterImage(1, 5217, kFields, image);
  ASSERT_EQ(image.size(), kRegisterImageSize + 1);
  EXPECT_EQ(image[0], (RegisterWrite{0x1234, 0x56}));
  EXPECT_EQ(Bytes(image, 0x0250, 3), (V{0x01, 0x02, 0x03}));
}

// A plan fills the same positions: DSPLL A of the 312.5 MHz clock-file plan.
TEST(RegisterImage, PlanOf312MHzLandsInItsRows) {
  SI5346_API api;
  // PlanClock takes the four frequencies by address, so they have to be variables.
  double finA = 7, foutA = 312.5, finB = 50, foutB = 161.1328125;
  api.PlanClock(&finA, &foutA, &finB, &foutB, kPlanModeClockFile, 5217);
  const std::vector<RegisterWrite> image = api.Image();
  ASSERT_EQ(image.size(), kRegisterImageSize);
  EXPECT_EQ(Bytes(image, 0x0250, 6), (V{0x01, 0, 0, 0x01, 0, 0}));
  EXPECT_EQ(Bytes(image, 0x041C, 4), (V{0x00, 0x00, 0x00, 0x80}));
  EXPECT_EQ(Bytes(image, 0x0415, 7), (V{0x00, 0x00, 0x00, 0x80, 0x38, 0x01, 0x00}));
  // Read from the lowest byte up this is 0x0719999999, the number kFields uses for the B
  // numerator.
  EXPECT_EQ(Bytes(image, 0x0302, 6), (V{0x99, 0x99, 0x99, 0x19, 0x07, 0x00}));
  EXPECT_EQ(Bytes(image, 0x0208, 6), (V{25, 0, 0, 0, 0, 0}));
  // Template 0 writes 4 for this board and the others do not, so this also shows which template
  // the plan chose.
  EXPECT_EQ(Bytes(image, 0x0040, 1), V{4});
}

}  // namespace
}  // namespace vantor::clockplan
