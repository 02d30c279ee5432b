// Calibration in the board EEPROM, through the exported interface and a simulated board: where
// each value is stored, what a connect loads, and what survives a power cycle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "calibration_fixture.h"
#include "model/models.h"
#include "registers/session.h"
#include "support/board_registers.h"
#include "support/case_trace.h"

namespace vantor::calibration {
namespace {

using namespace vantor::board;  // model numbers, revision registers and their markers

// A recognisable stored value: record (or channel) r, value i.
double Stored(int r, int i) { return 1000.0 * r + i + 0.25; }

using StorageTest = CalibrationBoardTest;

// ---------------------------------------------------------------------------------------------
// Loading at connect

TEST_F(StorageTest, ConnectLoadsEachRowFromItsRecord) {
  // Base is the address of the first record; the following ones lie 0x700 bytes apart, one per
  // row.
  struct Case {
    int model;
    std::uint32_t base;
    int rows;
  } cases[] = {
      {model::kModel5283, 0x300, 4},   {model::kModel5491, 0x300, 8},
      {model::kModel5654, 0x5000, 3},  {model::kModel5528, 0x5000, 12},
      {model::kModel5917, 0x5000, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    // The board object outlives a case, so it is reset here; otherwise rows loaded for the
    // previous model could satisfy the checks of this one.
    SetUp();
    StartBoard(static_cast<std::uint16_t>(c.model));
    std::vector<std::uint32_t> expectedReads;
    for (int r = 0; r < c.rows; ++r) {
      const std::uint32_t record = c.base + 0x700 * r;
      // Ten doubles follow a 40-byte head: five for the lower rate, then five for the higher.
      // Their 80 bytes fit into one 128-byte block, hence the single expected read per row.
      for (int i = 0; i < 10; ++i) PutEepromDouble(Sim(), record + 40 + 8 * i, Stored(r, i));
      expectedReads.push_back(record + 40);
    }
    // Spoils entries that no record covers. They can return to 0 only if the connect loads the
    // built-in set, which is checked below.
    for (int b = 0; b < 5; ++b) Table().pmsjCoefficients[7][b][4] = 5.0;
    // Connects directly instead of through Connect(), which would clear the log that the next
    // check reads.
    ASSERT_EQ(APIConnect(kBoard, sim->address().c_str()), 1u);

    EXPECT_EQ(BlockReads(Sim()), expectedReads) << "one block per row, model " << c.model;
    for (int r = 0; r < c.rows; ++r)
      for (int i = 0; i < 5; ++i) {
        // Values 0-4 go to the first table and 5-9 to the high one: record 2, value 7 is 2007.25
        // and ends up in outputLevelRowsHigh[2][2].
        EXPECT_EQ(Table().outputLevelRows[r][i], Stored(r, i)) << c.model << " row " << r;
        EXPECT_EQ(Table().outputLevelRowsHigh[r][i], Stored(r, 5 + i)) << c.model << " row " << r;
      }
    // The built-in set was loaded first.
    EXPECT_EQ(Table().eyeVerticalScale, 1.5);
    // Row 7 lies beyond the rows of some of these models, so the built-in values are not limited
    // to the rows that were read.
    EXPECT_EQ(Table().mvPerStep[7], 1.0);
    EXPECT_EQ(Table().rxConnected[7], 1);
    EXPECT_EQ(Table().pmsjCoefficients[7][4][4], 0.0);
    EXPECT_EQ(Table().quarticRowsA[0][3], 1.0);
    APIDisconnect(kBoard);
  }
}

TEST_F(StorageTest, ConnectLoadsEachChannelsSetsInTheFormOfTheVariant) {
  // A channel has eight sets, of five values in the quadratic form and six in the cubic one.
  // Variant 3 selects the cubic form for models 5306 and 5953, but model 5467 stays quadratic with
  // it.
  struct Case {
    int model;
    std::uint16_t variant;
    std::uint32_t base;
    int channels;
    int values;  // 40 quadratic, 48 cubic
  } cases[] = {
      {model::kModel5217, 0, 0x1000, 2, 40}, {model::kModel5467, 3, 0x5000, 8, 40},
      {model::kModel5306, 3, 0x5000, 4, 48}, {model::kModel5306, 1, 0x5000, 4, 40},
      {model::kModel5953, 3, 0x5000, 4, 48}, {model::kModel5953, 0, 0x5000, 4, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    SetUp();
    StartBoard(static_cast<std::uint16_t>(c.model));
    SetVariant(c.variant);
    std::vector<std::uint32_t> expectedReads;
    for (int ch = 0; ch < c.channels; ++ch) {
      const std::uint32_t record = c.base + 0x500 * ch;
      // All 48 places are filled even when the model uses 40, so that a load going too far brings
      // in visible values instead of erased bytes.
      for (int i = 0; i < 48; ++i) PutEepromDouble(Sim(), record + 40 + 8 * i, Stored(ch, i));
      // The reads advance by 120 bytes, or 15 doubles, so no value is split between two blocks.
      // Three reads reach value 44, which is enough for 40; the cubic form needs a fourth at
      // offset 400, where value 45 begins.
      for (std::uint32_t offset : {40u, 160u, 280u}) expectedReads.push_back(record + offset);
      if (c.values == 48) expectedReads.push_back(record + 400);
    }
    ASSERT_EQ(APIConnect(kBoard, sim->address().c_str()), 1u);

    EXPECT_EQ(BlockReads(Sim()), expectedReads) << "model " << c.model << " variant " << c.variant;
    // In the quadratic form the third block also carries values from 40 on. They must be dropped,
    // so those places are expected to be 0 although the EEPROM holds numbers there.
    for (int ch = 0; ch < c.channels; ++ch)
      for (int i = 0; i < 48; ++i)
        EXPECT_EQ(Table().outputLevelRowsByRange[ch][i], i < c.values ? Stored(ch, i) : 0.0)
            << c.model << " variant " << c.variant << " channel " << ch << " value " << i;
    APIDisconnect(kBoard);
  }
}

// An erased EEPROM (0xFF bytes) loads NaN coefficients; every evaluator must still give a
// defined code (0) and nothing may crash, on every model.
TEST_F(StorageTest, ConnectOnAnErasedEepromLoadsNaNAndEvaluatesToZero) {
  for (const model::ModelInfo& m : model::ModelTable()) {
    SCOPED_TRACE(m.model);
    SetUp();
    StartBoard(static_cast<std::uint16_t>(m.model));
    SetVariant(3);
    ASSERT_EQ(APIConnect(kBoard, sim->address().c_str()), 1u) << m.model;
    const Vantor_API& b = Board();
    const CalibrationTable& t = Table();
    // These four models keep their coefficients in sets by driver code and rate; the others use
    // plain rows, so the NaN has to be looked for in a different table.
    const bool sets = m.model == model::kModel5217 || m.model == model::kModel5306 ||
                      m.model == model::kModel5467 || m.model == model::kModel5953;
    for (int ch = 0; ch < b.channelCount; ++ch) {
      const auto c = static_cast<std::uint32_t>(ch);
      if (sets)
        EXPECT_TRUE(std::isnan(t.outputLevelRowsByRange[ch][0])) << m.model;
      else
        EXPECT_TRUE(std::isnan(t.outputLevelRows[ch][4])) << m.model;
      for (int driver : {50, 100, 150, 200}) {
        EXPECT_EQ(t.OutputLevelCodeLowRate(b.boardModel, b.boardRevision, b.revision12Brv2, driver,
                                           c, 400.0, 3),
                  0)
            << m.model << " channel " << ch;
        EXPECT_EQ(t.OutputLevelCodeHighRate(b.boardModel, b.boardRevision, b.revision12Brv2, 0,
                                            driver, c, 400.0, 3),
                  0)
            << m.model << " channel " << ch;
      }
    }
    EXPECT_EQ(t.eyeVerticalScale, 1.5);
    // Sized for the largest layout, sixteen channels of 48 values. The -1 filling tells a NaN that
    // was handed over from a place never written.
    std::vector<double> out(16 * 48, -1.0);
    EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 1u) << m.model;
    EXPECT_TRUE(std::isnan(out[0])) << m.model;
    APIDisconnect(kBoard);
  }
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F(StorageTest, SaveWritesTheRowOrSetAtItsAddress) {
  // The addresses follow from record, head and kind. Model 5283, channel 2, kind 2 gives 0x300 +
  // 0xE00 + 80 = 0x1150. For model 5306, set 2 begins at 40 + 2 * 48 = 136 in the cubic form and
  // at 40 + 2 * 40 = 120 in the quadratic one.
  struct Case {
    int model;
    std::uint16_t variant;
    std::uint32_t channel, kind;
    std::uint32_t first;  // address of the first value
    int count;
  } cases[] = {
      {model::kModel5283, 0, 2, 1, 0x300 + 0x700 * 2 + 40, 5},
      {model::kModel5283, 0, 2, 2, 0x300 + 0x700 * 2 + 80, 5},
      {model::kModel5528, 0, 0, 1, 0x5000 + 40, 5},  // shares its bytes with the SJ area
      {model::kModel5917, 0, 15, 2, 0x5000 + 0x700 * 15 + 80, 5},
      {model::kModel5797, 0, 6, 1, 0x300 + 0x700 * 6 + 40, 5},  // an upper row of model 5797
      {model::kModel5217, 0, 1, 7, 0x1000 + 0x500 + 40 + 40 * 7, 5},
      {model::kModel5306, 3, 3, 2, 0x5000 + 0x500 * 3 + 136, 6},
      {model::kModel5306, 0, 3, 2, 0x5000 + 0x500 * 3 + 120, 5},
      {model::kModel5953, 3, 0, 0, 0x5000 + 40, 6},
      {model::kModel5467, 3, 7, 7, 0x5000 + 0x500 * 7 + 40 + 40 * 7, 5},
  };
  // Six values are always passed; where the form takes five, the last must not reach the EEPROM.
  const double values[] = {1.5, -2.5, 3.25, 4e-9, 512.0, 6.75};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    SetUp();
    StartBoard(static_cast<std::uint16_t>(c.model));
    SetVariant(c.variant);
    Connect();
    EXPECT_TRUE(APISaveCalibrationValues(kBoard, c.channel, c.kind, values)) << c.model;
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(GetEepromDouble(Sim(), c.first + 8 * i), values[i])
          << "model " << c.model << " kind " << c.kind << " value " << i;
    // The EEPROM starts erased in each case, so the eight bytes on either side of the row show
    // whether the save went past its end or began too early.
    EXPECT_TRUE(IsErased(Sim(), c.first + 8 * c.count, 8)) << c.model << ": one value too many";
    EXPECT_TRUE(IsErased(Sim(), c.first - 8, 8)) << c.model;
    EXPECT_TRUE(pauses.pauses().empty()) << "calibration writes do not pause";
    EXPECT_EQ(Board().lastStatus, 1);
    APIDisconnect(kBoard);
  }
}

TEST_F(StorageTest, SaveFollowsTheChannelMap) {
  StartBoard(model::kModel5283);
  Connect();
  // Channel 1 of the caller now belongs to record 3, so the values must appear at 0x300 + 0x1500 +
  // 40 = 0x1828, and the 40 bytes of row 1 must stay erased.
  Board().channelMap[1] = 3;
  const double values[] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(APISaveCalibrationValues(kBoard, 1, 1, values));
  EXPECT_EQ(GetEepromDouble(Sim(), 0x300 + 0x700 * 3 + 40), 1.0);
  EXPECT_TRUE(IsErased(Sim(), 0x300 + 0x700 * 1 + 40, 40));
}

// A kind the area has no room for, or a channel the model does not map, writes nothing, reads
// nothing, fails, and leaves lastStatus alone.
TEST_F(StorageTest, SaveRejectsKindsAndChannelsOutsideTheArea) {
  // Row models accept kinds 1 and 2, set models 0 to 7, so the table tries the values just
  // outside. 0xFFFFFFFF would turn into -1 if it were handled as a signed number and could slip
  // under an upper limit.
  struct Case {
    int model;
    std::uint32_t channel, kind;
  } cases[] = {
      {model::kModel5283, 0, 0},          {model::kModel5283, 0, 3},
      {model::kModel5283, 0, 0xFFFFFFFF}, {model::kModel5283, 4, 1},
      {model::kModel5283, 16, 1},         {model::kModel5283, 0xFFFFFFFF, 2},
      {model::kModel5306, 0, 8},          {model::kModel5306, 0, 0xFFFFFFFF},
      {model::kModel5217, 8, 0},          {model::kModel5797, 8, 1},
  };
  const double values[] = {1, 2, 3, 4, 5, 6};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    SetUp();
    StartBoard(static_cast<std::uint16_t>(c.model));
    SetVariant(3);
    Connect();
    // 7 is neither the 1 of a successful save nor the 0 of a failed one, so any write to the
    // status would show.
    Board().lastStatus = 7;
    EXPECT_FALSE(APISaveCalibrationValues(kBoard, c.channel, c.kind, values))
        << "model " << c.model << " channel " << c.channel << " kind " << c.kind;
    // Connect() emptied the log, so an empty log here means that the rejected save did not send a
    // single request.
    EXPECT_TRUE(Sim().Log().empty()) << c.model;
    EXPECT_EQ(Board().lastStatus, 7);
    APIDisconnect(kBoard);
  }
}

// Describes one jitter area, so that the same test code can run against both save functions, which
// share a signature: board, channel, header value and a table of 70 doubles.
struct JitterArea {
  const char* name;
  bool (*save)(std::uint8_t, std::uint32_t, double, const double*);
  std::uint32_t headerBase, tableBase;
};

const JitterArea kJitterAreas[] = {
    {"SJ", &APISaveSJCalibrationValues, 0x4FCE, 0x5000},
    {"PM RJ", &APISavePMRJCalibrationValues, 0x6FCE, 0x7000},
};

TEST_F(StorageTest, JitterTablesAreStoredRowByRow) {
  // Ten rows of seven columns, each element different, so swapped rows and columns are noticed.
  std::vector<double> table(70);
  for (int k = 0; k < 70; ++k) table[k] = k + 0.5;
  for (const auto& area : kJitterAreas) {
    SCOPED_TRACE(area.name);
    for (std::uint32_t ch : {3u, 15u}) {
      SetUp();
      StartBoard(model::kModel5846);
      Connect();
      EXPECT_TRUE(area.save(kBoard, ch, 2.0, table.data())) << area.name;
      EXPECT_EQ(GetEepromDouble(Sim(), area.headerBase + 8 * ch), 2.0) << area.name;
      // A row takes 0x38 bytes, seven doubles, and a channel 0x300. For SJ, channel 3, row 2,
      // column 1 lies at 0x5000 + 0x900 + 0x70 + 8 = 0x5978 and holds element 15, which is 15.5.
      for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 7; ++col)
          EXPECT_EQ(GetEepromDouble(Sim(), area.tableBase + 0x300 * ch + 0x38 * row + 8 * col),
                    table[row * 7 + col])
              << area.name << " channel " << ch << " row " << row << " column " << col;
      EXPECT_TRUE(IsErased(Sim(), area.tableBase + 0x300 * ch + 0x38 * 10, 8)) << area.name;
      // One header value and 70 table values make 71 doubles of 8 bytes, and each byte costs an
      // address write and a data write: 1136 requests in total.
      EXPECT_EQ(Sim().Log().size(), 71u * 16u) << "two register writes per byte";
      EXPECT_TRUE(pauses.pauses().empty());
      APIDisconnect(kBoard);
    }
    // A channel past the sixteen would land in other areas; it writes nothing.
    SetUp();
    StartBoard(model::kModel5846);
    Connect();
    // One connection serves both channels, since a rejected save sends nothing and leaves the log
    // empty for the next.
    for (std::uint32_t ch : {16u, 0xFFFFFFFFu}) {
      EXPECT_FALSE(area.save(kBoard, ch, 2.0, table.data())) << area.name;
      EXPECT_TRUE(Sim().Log().empty()) << area.name;
    }
    APIDisconnect(kBoard);
  }
}

// A save is reported as done only when every byte reached the board.
TEST_F(StorageTest, SaveReportsAnyFailedWrite) {
  StartBoard(model::kModel5283);
  Connect();
  const double values[] = {1, 2, 3, 4, 5};
  std::vector<double> table(70, 1.0);
  // Request 2 is the data byte of the first value's first byte; the board answers every later
  // request, but the connection broke at the missing reply and the later writes fail too. Only
  // the failing save waits out a short time-out; the reconnects get the full one.
  auto saveWithoutSecondReply = [&](auto save) {
    testsupport::ShortReceiveTimeout shortTimeout(10);
    Sim().SetFaults(boardsim::Faults{.noReplyFrom = 2});
    const bool saved = save();
    // The fault is taken away before returning, so that the connect that follows meets a board
    // that answers again.
    Sim().SetFaults(boardsim::Faults{});
    return saved;
  };
  EXPECT_FALSE(
      saveWithoutSecondReply([&] { return APISaveCalibrationValues(kBoard, 0, 1, values); }));
  EXPECT_EQ(Board().lastStatus, 0);
  for (const auto& area : kJitterAreas) {
    SCOPED_TRACE(area.name);
    // The failed save broke the connection, so each area needs a new one; otherwise its save would
    // fail for the old reason and prove nothing about its own second request.
    Connect();
    EXPECT_FALSE(saveWithoutSecondReply([&] { return area.save(kBoard, 0, 2.0, table.data()); }));
  }
  Connect();
  // The same saves succeed after a reconnect, so an earlier failure leaves nothing behind that
  // blocks later ones.
  EXPECT_TRUE(APISaveCalibrationValues(kBoard, 0, 1, values));
  EXPECT_TRUE(APISaveSJCalibrationValues(kBoard, 0, 2.0, table.data()));
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST_F(StorageTest, RowsSurviveAPowerCycleAndReadBackInOrder) {
  StartBoard(model::kModel5283, /*persistent=*/true);
  Connect();
  for (std::uint32_t ch = 0; ch < 4; ++ch)
    for (std::uint32_t kind : {1u, 2u}) {
      double values[5];
      // Kind 1 gets values 0-4 and kind 2 values 5-9 of the channel, the order a load expects:
      // channel 1, kind 2 begins with 1005.25.
      for (int i = 0; i < 5; ++i) values[i] = Stored(static_cast<int>(ch), 5 * (kind - 1) + i);
      ASSERT_TRUE(APISaveCalibrationValues(kBoard, ch, kind, values));
    }
  // Coefficients run from the highest power to the constant, so the 1 at index 3 multiplies the
  // amplitude itself and the row gives back its input.
  const double identity[] = {0, 0, 0, 1, 0};
  ASSERT_TRUE(APISaveCalibrationValues(kBoard, 2, 1, identity));
  APIDisconnect(kBoard);
  sim->Restart();

  // Resetting the board object clears the coefficients held in memory, so the values checked below
  // can only have come from the EEPROM file.
  SetUp();
  Connect();
  for (int ch = 0; ch < 4; ++ch)
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Table().outputLevelRows[ch][i], ch == 2 ? identity[i] : Stored(ch, i));
      EXPECT_EQ(Table().outputLevelRowsHigh[ch][i], Stored(ch, 5 + i));
    }
  // The code is the whole part of the result: 321.7 through the identity gives 321, not 322.
  EXPECT_EQ(Table().OutputLevelCodeLowRate(model::kModel5283, 0, 0, 0, 2, 321.7, 0), 321);

  // One place more than four channels of ten values need; the last must keep its -1.
  std::vector<double> out(41, -1.0);
  EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 1u);
  for (int ch = 0; ch < 4; ++ch)
    for (int i = 0; i < 10; ++i)
      if (!(ch == 2 && i < 5)) {
        EXPECT_EQ(out[10 * ch + i], Stored(ch, i)) << ch << " " << i;
      }
  EXPECT_EQ(out[40], -1.0) << "exactly 40 values for four channels";
}

TEST_F(StorageTest, SetsSurviveAPowerCycleAndReadBackInOrder) {
  struct Case {
    int model;
    std::uint16_t variant;
    int channels;
    int perSet;
  } cases[] = {{model::kModel5306, 3, 4, 6}, {model::kModel5467, 0, 8, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    SetUp();
    StartBoard(static_cast<std::uint16_t>(c.model), /*persistent=*/true);
    // Set before the connect and again after the restart, because the variant decides whether a
    // set is taken as five or six values.
    SetVariant(c.variant);
    Connect();
    for (int ch = 0; ch < c.channels; ++ch)
      for (int k = 0; k < 8; ++k) {
        double values[6];
        for (int i = 0; i < c.perSet; ++i) values[i] = Stored(ch, c.perSet * k + i);
        if (k == 4) {  // driver code 150, lower rate: the identity
          std::fill(std::begin(values), std::end(values), 0.0);
          // The factor of the amplitude is the third value of a six-value set and the second of a
          // five-value set.
          values[c.perSet == 6 ? 2 : 1] = 1.0;
        }
        ASSERT_TRUE(APISaveCalibrationValues(kBoard, static_cast<std::uint32_t>(ch),
                                             static_cast<std::uint32_t>(k), values));
      }
    APIDisconnect(kBoard);
    sim->Restart();
    SetVariant(c.variant);  // the register file comes back fresh

    SetUp();
    Connect();
    const int values = 8 * c.perSet;
    for (int ch = 0; ch < c.channels; ++ch) {
      for (int i = 0; i < values; ++i)
        if (i / c.perSet != 4) {
          EXPECT_EQ(Table().outputLevelRowsByRange[ch][i], Stored(ch, i)) << c.model << " " << i;
        }
      // Driver code 150 selects set 4, the only one holding an identity, so 456.9 turning into 456
      // shows that the right set was found after the power cycle.
      EXPECT_EQ(Table().OutputLevelCodeLowRate(c.model, 0, 0, 150, static_cast<std::uint32_t>(ch),
                                               456.9, c.variant),
                456)
          << c.model;
    }
    std::vector<double> out(16 * 48 + 1, -1.0);
    EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 1u);
    // Channel 1 starts directly after the 48 or 40 values of channel 0, so its value 1 is at index
    // 49 or 41.
    EXPECT_EQ(out[values + 1], Stored(1, 1)) << "channels back to back";
    EXPECT_NE(out[c.channels * values - 1], -1.0);
    EXPECT_EQ(out[c.channels * values], -1.0)
        << c.model << ": " << values << " values per channel, no more";
    APIDisconnect(kBoard);
    // The fixture remembers a single file name, which the next case assigns again, and TearDown
    // removes just that one; so the file of this case is removed here.
    std::remove(eepromFile.c_str());
  }
}

// Model 5797 keeps the calibration of revision 1 in the upper records 4-7. The first connect
// runs before the revision check and loads records 0-3; once the check has set revision 1,
// later loads take records 4-7 and leave rows 0-3 alone.
TEST_F(StorageTest, Model5797RevisionOneLoadsTheUpperRecords) {
  StartBoard(model::kModel5797);
  // These two identification values are what makes the check arrive at revision 1. They are set
  // before the connect, which runs the check.
  Sim().SetRegister(0, regs::RegRevisionId1, 0);
  Sim().SetRegister(0, regs::RegRevisionId2, registers::kNewerRevisionMarker);
  // All eight records hold different values, so each row tells which record it was loaded from.
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 10; ++i)
      PutEepromDouble(Sim(), 0x300 + 0x700 * r + 40 + 8 * i, Stored(r, i));
  Connect();
  ASSERT_EQ(Board().boardRevision, 1);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Table().outputLevelRows[r][0], Stored(r, 0));
  EXPECT_EQ(Table().outputLevelRows[4][0], 0.0);

  EXPECT_EQ(APILoadCalibrationValue(kBoard), 1u);
  // Record 4 begins at 0x300 + 0x1C00 = 0x1F00, and its values 40 bytes further on, at 0x1F28.
  const std::vector<std::uint32_t> upperRecords{0x300 + 0x700 * 4 + 40, 0x300 + 0x700 * 5 + 40,
                                                0x300 + 0x700 * 6 + 40, 0x300 + 0x700 * 7 + 40};
  EXPECT_EQ(BlockReads(Sim()), upperRecords);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Table().outputLevelRows[r][0], Stored(r, 0)) << r;

  std::vector<double> out(41, -1.0);
  EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 1u);
  // The caller still gets four channels, now taken from rows 4-7: index 0 is value 0 of row 4 and
  // index 39 is value 9 of row 7.
  EXPECT_EQ(out[0], Stored(4, 0));
  EXPECT_EQ(out[39], Stored(7, 9));
  EXPECT_EQ(out[40], -1.0);

  // A reconnect loads the defaults into rows 0-3 and the board's calibration into rows 4-7.
  APIDisconnect(kBoard);
  // SetUp is not called in between, so the board object still knows revision 1 when this connect
  // loads, unlike at the first connect.
  Connect();
  EXPECT_EQ(Table().outputLevelRows[0][4], 799.176446323065);
  EXPECT_EQ(Table().outputLevelRows[4][0], Stored(4, 0));
}

TEST_F(StorageTest, ReadCalibrationValuesReloadsRowsButHandsOverSetsAsHeld) {
  StartBoard(model::kModel5283);
  Connect();
  // Changes the EEPROM after the connect without the library's knowledge. The new value can reach
  // the caller only through a fresh read of the row.
  PutEepromDouble(Sim(), 0x300 + 0x700 + 40, 42.0);
  std::vector<double> out(40);
  EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 1u);
  EXPECT_EQ(out[10], 42.0);
  EXPECT_EQ(Table().outputLevelRows[1][0], 42.0);
  APIDisconnect(kBoard);

  SetUp();
  StartBoard(model::kModel5467);
  Connect();
  // The EEPROM now says 42 and the table 17 for the same coefficient, so the value handed over
  // reveals its source.
  PutEepromDouble(Sim(), 0x5000 + 0x500 + 40, 42.0);
  Table().outputLevelRowsByRange[1][0] = 17.0;
  out.assign(8 * 40, 0.0);
  EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 1u);
  EXPECT_EQ(out[40], 17.0);
  EXPECT_TRUE(BlockReads(Sim()).empty());
  // The variant register is still read, because the number of values per channel depends on it.
  EXPECT_TRUE(ReadsRegister(Sim(), regs::RegHardwareVariant));
}

// A block that does not arrive must not load the bytes of an older reply as coefficients.
TEST_F(StorageTest, AFailedLoadKeepsWhatTheTableHeldAndSaysSo) {
  StartBoard(model::kModel5283);
  Connect();
  const double before = 5.0;
  Table().outputLevelRows[1][0] = before;
  Table().outputLevelRows[2][0] = before + 1;
  // Every record gets 77, while rows 1 and 2 hold 5 and 6 in memory, so a row that was loaded can
  // be told from one that was kept.
  for (int r = 0; r < 4; ++r) PutEepromDouble(Sim(), 0x300 + 0x700 * r + 40, 77.0);
  {
    // Only the calls on the failing board wait out a short time-out; connects get the full one.
    testsupport::ShortReceiveTimeout shortTimeout(10);
    Sim().SetFaults(boardsim::Faults{.noReplyFrom = 2});  // the block of row 1
    EXPECT_EQ(APILoadCalibrationValue(kBoard), 0u);
    // Rows are taken over as their blocks arrive: a load that fails at row 1 has already replaced
    // row 0 and does not undo it.
    EXPECT_EQ(Table().outputLevelRows[0][0], 77.0);
    EXPECT_EQ(Table().outputLevelRows[1][0], before);
    // The connection broke at the missing block: row 2 is not read either.
    EXPECT_EQ(Table().outputLevelRows[2][0], before + 1);
    APIDisconnect(kBoard);
  }

  // Without the hardware variant the form of the sets is unknown: nothing is loaded, saved,
  // reset or handed over.
  SetUp();
  StartBoard(model::kModel5306);
  Connect();
  Table().outputLevelRowsByRange[0][2] = 9.0;
  const double values[] = {1, 2, 3, 4, 5, 6};
  std::vector<double> out(4 * 48, -1.0);
  testsupport::ShortReceiveTimeout shortTimeout(10);
  // The fault is set anew before each of the four calls, so each one loses the reply to its first
  // request.
  Sim().SetFaults(boardsim::Faults{.noReplyFrom = 1});
  EXPECT_EQ(APILoadCalibrationValue(kBoard), 0u);
  Sim().SetFaults(boardsim::Faults{.noReplyFrom = 1});
  EXPECT_EQ(APILoadDefaultCalibration(kBoard), 0u);
  Sim().SetFaults(boardsim::Faults{.noReplyFrom = 1});
  EXPECT_FALSE(APISaveCalibrationValues(kBoard, 0, 0, values));
  Sim().SetFaults(boardsim::Faults{.noReplyFrom = 1});
  EXPECT_EQ(APIReadCalibrationValues(kBoard, out.data()), 0u);
  // The marker 9, the untouched buffer, the missing block reads and the erased first record cover
  // the four calls: no reset, no hand-over, no load, no save.
  EXPECT_EQ(Table().outputLevelRowsByRange[0][2], 9.0);
  EXPECT_EQ(out[0], -1.0);
  EXPECT_TRUE(BlockReads(Sim()).empty());
  EXPECT_TRUE(IsErased(Sim(), 0x5000, 0x500));
}

TEST_F(StorageTest, ABoardNeverConnectedLoadsAndSavesNothing) {
  // A board object that never met a board has no model and no channels: nothing it could load,
  // save or hand over may look like success.
  constexpr std::uint8_t kNeverConnected = kBoard;  // reset by SetUp, never connected here
  const std::vector<double> table(70, 1.0);
  std::vector<double> out(320, -1.0);
  EXPECT_EQ(APILoadCalibrationValue(kNeverConnected), 0u);
  EXPECT_EQ(APIReadCalibrationValues(kNeverConnected, out.data()), 0u);
  EXPECT_FALSE(APISaveCalibrationValues(kNeverConnected, 0, 1, table.data()));
  EXPECT_FALSE(APISaveSJCalibrationValues(kNeverConnected, 0, 2.0, table.data()));
  EXPECT_FALSE(APISavePMRJCalibrationValues(kNeverConnected, 0, 2.0, table.data()));
  // With no channels there is nothing to copy, so the call returns 0 even for a null buffer.
  EXPECT_EQ(APIReadCalibrationValues(kNeverConnected, nullptr), 0u);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == -1.0; }));
}

// ---------------------------------------------------------------------------------------------
// Neutral rows on request

// Whatever the revision of model 5882, the neutral rows give code = amplitude.
TEST_F(StorageTest, NeutralRowsOfModel5882FitTheFormOfItsRevision) {
  // The identification registers select the revision: a first value of 5 leads to 0, or 1 with the
  // marker in the third register; a first value of 0 leads to 2, or 3 with the marker in the
  // second.
  struct Case {
    std::uint16_t id0, id1, id2;
    int revision;
  } cases[] = {{5, 0, 0, 0},
               {5, 0, registers::kNewerRevisionMarker, 1},
               {0, 0, 0, 2},
               {0, registers::kNewerRevisionMarker, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    SetUp();
    StartBoard(model::kModel5882);
    Sim().SetRegister(0, regs::RegRevisionId0, c.id0);
    Sim().SetRegister(0, regs::RegRevisionId1, c.id1);
    Sim().SetRegister(0, regs::RegRevisionId2, c.id2);
    Connect();
    ASSERT_EQ(Board().revision12Brv2, c.revision);
    // Marks the row just behind the eight of this model, to show that the reset stops there.
    Table().outputLevelRows[8][0] = 9.0;
    EXPECT_EQ(APILoadDefaultCalibration(kBoard), 1u);
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(Table().quarticRowsA[r][3], 1.0);
      EXPECT_EQ(Table().quarticRowsB[r][3], 1.0);
      EXPECT_EQ(Table().quarticRowsB[r][4], 0.0);
    }
    EXPECT_EQ(Table().outputLevelRows[8][0], 9.0) << "eight rows, no more";
    // Both evaluators are run on each channel, because the revision decides which rows and which
    // form they use; 321.9 must give 321 in all four revisions.
    for (std::uint32_t ch = 0; ch < 8; ++ch) {
      EXPECT_EQ(Table().OutputLevelCodeLowRate(model::kModel5882, 0, c.revision, 0, ch, 321.9, 0),
                321)
          << "revision " << c.revision;
      EXPECT_EQ(
          Table().OutputLevelCodeHighRate(model::kModel5882, 0, c.revision, 0, 0, ch, 321.9, 0),
          321)
          << "revision " << c.revision;
    }
    EXPECT_FALSE(ReadsRegister(Sim(), regs::RegHardwareVariant));
    APIDisconnect(kBoard);
  }
}

TEST_F(StorageTest, NeutralRowsOfOtherModels) {
  // Model 5984: four quadratic rows whatever the channel count says.
  StartBoard(model::kModel5984);
  Connect();
  // The count is lowered to 2 by hand, yet four rows must be neutral afterwards, and the marker in
  // row 4 must survive.
  Board().channelCount = 2;
  Table().outputLevelRows[4][1] = 9.0;
  EXPECT_EQ(APILoadDefaultCalibration(kBoard), 1u);
  for (std::uint32_t ch = 0; ch < 4; ++ch) {
    // The quadratic form has its linear factor at index 1, where a quartic row has it at index 3.
    EXPECT_EQ(Table().outputLevelRows[ch][1], 1.0);
    EXPECT_EQ(Table().OutputLevelCodeLowRate(model::kModel5984, 0, 0, 0, ch, 250.0, 0), 250);
  }
  EXPECT_EQ(Table().outputLevelRows[4][1], 9.0);
  APIDisconnect(kBoard);

  // Any other model: quartic identities for its channels; the sets only on the four models
  // that have them, and only those read the hardware variant.
  SetUp();
  StartBoard(model::kModel5283);
  Connect();
  // Two markers, one in the row behind the fourth channel and one in the sets, which this model
  // does not use. Neither may change.
  Table().outputLevelRows[4][3] = 9.0;
  Table().outputLevelRowsByRange[0][1] = 9.0;
  EXPECT_EQ(APILoadDefaultCalibration(kBoard), 1u);
  for (std::uint32_t ch = 0; ch < 4; ++ch) {
    const double identity[] = {0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Table().outputLevelRowsHigh[ch][i], identity[i]);
    EXPECT_EQ(Table().OutputLevelCodeHighRate(model::kModel5283, 0, 0, 0, 0, ch, 250.0, 0), 250);
  }
  EXPECT_EQ(Table().outputLevelRows[4][3], 9.0);
  EXPECT_EQ(Table().outputLevelRowsByRange[0][1], 9.0);
  // Neutral rows are written to the table in memory, so for this model the reset exchanges nothing
  // with the board.
  EXPECT_TRUE(Sim().Log().empty());
  APIDisconnect(kBoard);
}

TEST_F(StorageTest, NeutralSetsFollowTheHardwareVariant) {
  struct Case {
    int model;
    std::uint16_t variant;
    int channels;
    bool cubic;
  } cases[] = {{model::kModel5306, 3, 4, true},
               {model::kModel5306, 0, 4, false},
               {model::kModel5953, 3, 4, true},
               {model::kModel5467, 3, 8, false},
               {model::kModel5217, 3, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    SetUp();
    StartBoard(static_cast<std::uint16_t>(c.model));
    SetVariant(c.variant);
    Connect();
    // Fills all sixteen channels with 9, so that places the reset leaves alone differ from both 0
    // and 1.
    for (auto& channel : Table().outputLevelRowsByRange) std::fill_n(channel, 48, 9.0);
    EXPECT_EQ(APILoadDefaultCalibration(kBoard), 1u);
    EXPECT_TRUE(ReadsRegister(Sim(), regs::RegHardwareVariant));
    const int stride = c.cubic ? 6 : 5;
    const int linear = c.cubic ? 2 : 1;
    for (int ch = 0; ch < 16; ++ch)
      for (int i = 0; i < 48; ++i) {
        // Within a channel the model has, the linear place of each set is 1 and the rest 0:
        // indexes 2, 8, 14 and so on in the cubic form, 1, 6, 11 in the quadratic. The quadratic
        // form ends at 40, so values 40-47 keep their 9.
        const double expected = ch >= c.channels || i >= 8 * stride ? 9.0
                                : i % stride == linear              ? 1.0
                                                                    : 0.0;
        EXPECT_EQ(Table().outputLevelRowsByRange[ch][i], expected)
            << c.model << " variant " << c.variant << " channel " << ch << " value " << i;
      }
    // Channel 1 exists on all these models, even on the one with two channels, and the four driver
    // codes each lead to a different set at the higher rate.
    for (int driver : {50, 100, 150, 200})
      EXPECT_EQ(Table().OutputLevelCodeHighRate(c.model, 0, 0, 0, driver, 1, 333.3, c.variant),
                333);
    APIDisconnect(kBoard);
  }
}

}  // namespace
}  // namespace vantor::calibration
