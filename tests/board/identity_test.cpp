// Identity, channel map, hardware revision checks and the device probe.
#include "board/channel_routing.h"
#include "board_fixture.h"
#include "model/models.h"
#include "support/board_registers.h"
#include "support/case_trace.h"
#include "support/gone_board.h"

namespace vantor::board {
namespace {

using testsupport::BoardTest;
using testsupport::RegisterAccess;
using testsupport::RegisterAccesses;

// The library's marker values, short for the tables below.
constexpr std::uint16_t kNewer = registers::kNewerRevisionMarker;
constexpr std::uint16_t kOldHardware = registers::kOldHardwareMarker;

class IdentityTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    StartBoard(model::kModel5283);
    ASSERT_TRUE(ConnectBoard());
  }
  void Preset(std::uint16_t address, std::uint16_t value) {
    sim->board().SetRegister(0, address, value);
  }
};

TEST_F(IdentityTest, UnknownModelAfterAKnownOneKeepsTheMap) {
  Preset(regs::RegBoardId, model::kModel5528);
  EXPECT_EQ(APIReadBoardID(kBoard), static_cast<std::uint32_t>(model::kModel5528));
  Preset(regs::RegBoardId, 1234);
  EXPECT_EQ(APIReadBoardID(kBoard), 1234u);
  EXPECT_EQ(Board().boardModel, 1234);
  EXPECT_EQ(Board().channelCount, 4);
  EXPECT_EQ(Board().channelMap[11], 11) << "the map keeps the earlier model's entries";
  Preset(regs::RegBoardId, model::kModel5217);
  APIReadBoardID(kBoard);
  EXPECT_EQ(Board().channelCount, 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Board().channelMap[k], k);
}

TEST_F(IdentityTest, SerialNumberIsLongWhenTheCheckWordSaysSo) {
  struct Case {
    std::uint16_t words[4];
    std::uint16_t check;
    std::uint32_t isLong;
    std::uint64_t serial;
  } cases[] = {
      {{0x1111, 0x2222, 0x3333, 7}, 35, 1, 0x0007333322221111ull},
      {{0x1111, 0x2222, 0x3333, 6}, 35, 0, 0x22221111ull},
      {{0x0001, 0x8000, 0, 0}, 0, 1, 0x80000001ull},          // 0 / 5 == 0: long, no sign
      {{0x0001, 0x8000, 0, 1}, 0, 0, 0xFFFFFFFF80000001ull},  // short: sign-extended
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    for (int k = 0; k < 4; ++k)
      Preset(static_cast<std::uint16_t>(regs::RegSerialWord0 + k), c.words[k]);
    Preset(regs::RegSerialCheck, c.check);
    std::uint64_t serial = 99;
    std::uint32_t isLong = 99;
    EXPECT_EQ(APIReadSerialNumber(kBoard, &serial, &isLong), 1u);
    EXPECT_EQ(isLong, c.isLong);
    EXPECT_EQ(serial, c.serial);
  }
  EXPECT_EQ(APIReadBoardSN(kBoard), static_cast<int32_t>(0x80000001u));
}

TEST_F(IdentityTest, WriteBoardSNWritesBothHalves) {
  sim->board().ClearLog();
  EXPECT_EQ(APIWriteBoardSN(kBoard, -2), 1u);
  EXPECT_EQ(RegisterAccesses(sim->board()),
            (std::vector<RegisterAccess>{{true, 0, regs::RegSerialWord0, 0xFFFE},
                                         {true, 0, regs::RegSerialWord1, 0xFFFF}}));
  EXPECT_EQ(APIReadBoardSN(kBoard), -2);
}

// The serial number is reported read or written only when every access of it succeeded.
TEST_F(BoardTest, SerialNumberOnADeadConnectionReportsFailure) {
  std::uint64_t serial = 0;
  std::uint32_t isLong = 0;
  EXPECT_EQ(APIReadSerialNumber(29, &serial, &isLong), 0u) << "never connected";
  EXPECT_EQ(APIWriteBoardSN(29, 7), 0u) << "never connected";

  // The board dies at the first, the third and the last access of the short-serial path
  // (four words, the check word, then the two short words again), and at each of the writes.
  // Only the calls on the dying board wait out a short time-out; each connect gets the full one.
  struct Case {
    const char* name;
    int silentFrom;
  } reads[] = {{"first word", 1}, {"third word", 3}, {"check word", 5}, {"short re-read", 7}};
  for (const auto& c : reads) {
    SCOPED_TRACE(c.name);
    StartBoard(model::kModel5283);
    sim->board().SetRegister(0, regs::RegSerialCheck, 1);  // 1 / 5 != word 3 (set below): short
    sim->board().SetRegister(0, regs::RegSerialWord3, 9);
    ASSERT_TRUE(ConnectBoard());
    testsupport::ShortReceiveTimeout shortTimeout(20);
    sim->board().SetFaults(boardsim::Faults{.noReplyFrom = c.silentFrom, .noReplyCount = 1 << 30});
    EXPECT_EQ(APIReadSerialNumber(kBoard, &serial, &isLong), 0u);
    EXPECT_EQ(APIDisconnect(kBoard), 1);
  }
  for (int silentFrom : {1, 2}) {
    SCOPED_TRACE(silentFrom == 1 ? "low half" : "high half");
    StartBoard(model::kModel5283);
    ASSERT_TRUE(ConnectBoard());
    testsupport::ShortReceiveTimeout shortTimeout(20);
    sim->board().SetFaults(boardsim::Faults{.noReplyFrom = silentFrom, .noReplyCount = 1 << 30});
    EXPECT_EQ(APIWriteBoardSN(kBoard, 0x12345678), 0u);
    EXPECT_EQ(APIDisconnect(kBoard), 1);
  }
}

TEST_F(IdentityTest, FirmwareRevisionIsInTenths) {
  Preset(regs::RegFirmwareRevision, 23);
  EXPECT_DOUBLE_EQ(APIReadFirmwareRevision(kBoard), 2.3);
}

// Identity and revision readers on a board that is gone: the failure value, never the word of
// the reply received last (a stale 0x00FF would read as firmware 25.5, revision bits all set).
using GoneIdentityTest = testsupport::GoneBoardTest;

TEST_F(GoneIdentityTest, ReadersOfABoardThatIsGoneHandBackTheFailureValue) {
  for (const auto& gone : testsupport::kGoneBoards) {
    SCOPED_TRACE(gone.name);
    MakeGone(gone, model::kModel5283);
    const std::int32_t model = Board().boardModel;
    const int channels = Board().channelCount;

    EXPECT_EQ(APIReadFirmwareRevision(kBoard), 0.0);
    EXPECT_EQ(APIReadBoardSN(kBoard), 0);
    std::uint64_t serial = 99;
    std::uint32_t isLong = 99;
    EXPECT_EQ(APIReadSerialNumber(kBoard, &serial, &isLong), 0u);
    EXPECT_EQ(serial, 0u);
    EXPECT_EQ(isLong, 0u);

    EXPECT_EQ(APIReadBoardID(kBoard), 0u);
    EXPECT_EQ(Board().boardModel, model) << "a failed model read leaves the model";
    EXPECT_EQ(Board().channelCount, channels);

    std::uint32_t evb = 77;
    EXPECT_EQ(APICheck5412EVBRev(kBoard, &evb), 0);
    EXPECT_EQ(evb, 77u);
    EXPECT_EQ(APICheckBertJitisATE(kBoard), 0u);
    std::uint32_t r = 77, port3 = 77, port1On0 = 77, bit7 = 77;
    EXPECT_FALSE(APICheck6BRevision(kBoard, &r, &port3, &port1On0, &bit7));
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(port3, 0u);
    EXPECT_EQ(port1On0, 0u) << "no port remap from a marker that was not read";
    EXPECT_EQ(bit7, 0u);
    std::uint32_t raw = 77, option = 77;
    EXPECT_FALSE(APICheckEQLRevision(kBoard, &raw));
    EXPECT_EQ(raw, 0u);
    EXPECT_FALSE(APICheck5412Jit_Revision(kBoard, &raw, &option));
    EXPECT_EQ(raw, 0u);
    EXPECT_EQ(option, 0u);
    std::uint32_t missing = 77;
    EXPECT_FALSE(APICheckVRQ_Revision(kBoard, &r, &option, &port3, &missing));
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(option, 0u) << "no port remap from a marker that was not read";

    EXPECT_EQ(Requests(), 0u) << "nothing reached the board";
  }
}

// A failed model read after the board answered another register: the stale word is no model.
TEST_F(IdentityTest, FailedModelReadKeepsTheModelAndMap) {
  Preset(regs::RegBoardId, model::kModel5528);
  ASSERT_EQ(APIReadBoardID(kBoard), static_cast<std::uint32_t>(model::kModel5528));
  Preset(regs::RegFirmwareRevision,
         model::kModel5654);  // the reply before the failed read carries 5654
  APIReadFirmwareRevision(kBoard);
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 1, .closeAfter = 1});
  EXPECT_EQ(APIReadBoardID(kBoard), 0u);
  EXPECT_EQ(Board().boardModel, model::kModel5528);
  EXPECT_EQ(Board().channelCount, 12);
}

// The evaluation board's mode is read only after its marker; a mode that is lost is no answer.
TEST_F(IdentityTest, EvaluationBoardWhoseModeIsLostGivesZero) {
  Preset(regs::RegRevisionId1, registers::kEvaluationBoardMarker);
  Preset(regs::RegRevisionId2, 9);
  sim->board().ClearLog();
  sim->board().SetFaults(boardsim::Faults{.closeAfter = 1});
  std::uint32_t out = 77;
  EXPECT_EQ(APICheck5412EVBRev(kBoard, &out), 0);
  EXPECT_EQ(out, 77u);
  EXPECT_EQ(Board().evbMode, 0);
  EXPECT_EQ(RegisterAccesses(sim->board()),
            (std::vector<RegisterAccess>{{false, 0, regs::RegRevisionId1, 0}}));
}

// ---------------------------------------------------------------------------------------------
// Revision checks: register presets in, out-values and result out.

struct Marker {
  std::uint16_t address, value;
};

class RevisionCheckTest : public IdentityTest {
 protected:
  void Markers(std::initializer_list<Marker> markers) {
    for (std::uint16_t a : {regs::RegRevisionId0, regs::RegRevisionId1, regs::RegRevisionId2,
                            regs::RegOptionCode, regs::RegRevisionId3, regs::RegRevisionBits})
      Preset(a, 0);
    for (const auto& m : markers) Preset(m.address, m.value);
  }
};

TEST_F(RevisionCheckTest, SingleValueChecks) {
  using Check = bool (*)(uint8_t, uint32_t*);
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    const char* name;
    Check check;
    std::vector<Marker> markers;
    std::uint32_t expected;
  } cases[] = {
      {"12B revision word set", APICheck12B_EQLHVRevision, {{regs::RegRevisionId0, 4}}, 2},
      {"12B newer", APICheck12B_EQLHVRevision, {{regs::RegRevisionId1, kNewer}}, 1},
      {"12B oldest", APICheck12B_EQLHVRevision, {}, 0},
      {"12A newer", APICheck12A_CleanJitRevision, {{regs::RegRevisionId1, kNewer}}, 2},
      {"12A second marker", APICheck12A_CleanJitRevision, {{regs::RegRevisionId2, kNewer}}, 1},
      {"12A oldest", APICheck12A_CleanJitRevision, {{regs::RegRevisionId1, 0x55}}, 0},
      {"12Brv2 newest", APICheck12Brv2_CleanJitRevision, {{regs::RegRevisionId1, kNewer}}, 3},
      {"12Brv2 word 0", APICheck12Brv2_CleanJitRevision, {}, 2},
      {"12Brv2 word set, marker", APICheck12Brv2_CleanJitRevision,
       {{regs::RegRevisionId0, 5}, {regs::RegRevisionId2, kNewer}}, 1},
      {"12Brv2 word set", APICheck12Brv2_CleanJitRevision, {{regs::RegRevisionId0, 5}}, 0},
      {"EQL raw", APICheckEQLRevision, {{regs::RegRevisionId1, 0x1234}}, 0x1234},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Markers({});
    for (const auto& m : c.markers) Preset(m.address, m.value);
    std::uint32_t out = 77;
    EXPECT_TRUE(c.check(kBoard, &out)) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
  Markers({{regs::RegRevisionId1, kNewer}});
  std::uint32_t out = 0;
  APICheck12B_EQLHVRevision(kBoard, &out);
  EXPECT_EQ(Board().revision12B, 1) << "the 12B check also keeps its value in the board";
}

TEST_F(RevisionCheckTest, VrqCheck) {
  // Laid out by hand: a grid of cases.
  // clang-format off
  struct Case {
    std::vector<Marker> markers;
    std::uint32_t revision, option, option12, missing;
  } cases[] = {
      {{{regs::RegRevisionId1, kNewer}, {regs::RegRevisionId2, 0x55},
        {regs::RegOptionCode, registers::kVrqOption11},
        {regs::RegRevisionId3, kOldHardware}},
       1, 1, 0, 0},
      {{{regs::RegRevisionId1, kNewer}, {regs::RegRevisionId2, kNewer},
        {regs::RegOptionCode, registers::kVrqOption12}},
       3, 1, 1, 1},
      {{{regs::RegRevisionId2, kNewer}, {regs::RegOptionCode, 13},
        {regs::RegRevisionId3, kOldHardware}},
       2, 0, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    Markers({});
    for (const auto& m : c.markers) Preset(m.address, m.value);
    std::uint32_t r = 9, o = 9, o12 = 9, missing = 9;
    EXPECT_TRUE(APICheckVRQ_Revision(kBoard, &r, &o, &o12, &missing));
    EXPECT_EQ(r, c.revision);
    EXPECT_EQ(o, c.option);
    EXPECT_EQ(o12, c.option12);
    EXPECT_EQ(missing, c.missing);
  }
}

TEST_F(RevisionCheckTest, RevisionBitsOf6B) {
  Markers({{regs::RegRevisionBits, 0xC6}});
  std::uint32_t r = 0, port3 = 0, port1 = 0, bit7 = 0;
  EXPECT_TRUE(APICheck6BRevision(kBoard, &r, &port3, &port1, &bit7));
  EXPECT_EQ(r, 2u);
  EXPECT_EQ(port3, 1u);
  EXPECT_EQ(port1, 1u);
  EXPECT_EQ(bit7, 1u);
}

TEST_F(RevisionCheckTest, EvaluationBoardAndAteMarkers) {
  Markers({{regs::RegRevisionId1, 2}, {regs::RegRevisionId2, 9}});
  std::uint32_t out = 77;
  EXPECT_EQ(APICheck5412EVBRev(kBoard, &out), 2);
  EXPECT_EQ(out, 77u);
  EXPECT_EQ(Board().evbMode, 0);
  Markers({{regs::RegRevisionId1, registers::kEvaluationBoardMarker}, {regs::RegRevisionId2, 9}});
  EXPECT_EQ(APICheck5412EVBRev(kBoard, &out), 1);
  EXPECT_EQ(out, 9u);
  EXPECT_EQ(Board().evbMode, 9);

  EXPECT_EQ(APICheckBertJitisATE(kBoard), 0u);
  Markers({{regs::RegRevisionId1, registers::kAteJitterBoardMarker}});
  EXPECT_EQ(APICheckBertJitisATE(kBoard), 1u);

  Markers({{regs::RegOptionCode, registers::kFmVariantCode},
           {regs::RegRevisionId0, registers::kFmVariantOption}});
  std::uint32_t variant = 0, option = 0;
  EXPECT_TRUE(APICheck5412Jit_Revision(kBoard, &variant, &option));
  EXPECT_EQ(variant, 12u);
  EXPECT_EQ(option, 1u);
}

TEST_F(RevisionCheckTest, ChecksReportFailureWhenNoReadSucceeds) {
  testsupport::ShortReceiveTimeout shortTimeout(20);
  // A check reads several registers, so the fault spans 100 requests to leave every read of the
  // three checks unanswered.
  sim->board().SetFaults(boardsim::Faults{.noReplyFrom = 1, .noReplyCount = 100});
  std::uint32_t a = 0, b = 0, c = 0, d = 0;
  EXPECT_FALSE(APICheck12B_EQLHVRevision(kBoard, &a));
  EXPECT_FALSE(APICheckVRQ_Revision(kBoard, &a, &b, &c, &d));
  EXPECT_FALSE(APICheck6BRevision(kBoard, &a, &b, &c, &d));
}

// Connect runs the check of its model only and stores the out-values in the board.
TEST_F(BoardTest, ConnectRunsTheRevisionCheckOfItsModel) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    int model;
    std::vector<Marker> markers;
    std::function<void(const Vantor_API&)> expect;
  } cases[] = {
      {model::kModel5846, {{regs::RegRevisionId1, kNewer}},
       [](const Vantor_API& b) { EXPECT_EQ(b.revision12B, 1); }},
      {model::kModel5797, {{regs::RegRevisionId1, kNewer}},
       [](const Vantor_API& b) { EXPECT_EQ(b.boardRevision, 2); }},
      {model::kModel5882, {{regs::RegRevisionId0, 5}, {regs::RegRevisionId2, kNewer}},
       [](const Vantor_API& b) { EXPECT_EQ(b.revision12Brv2, 1); }},
      {model::kModel5765,
       {{regs::RegRevisionId1, kNewer}, {regs::RegRevisionId2, 0x55},
        {regs::RegOptionCode, registers::kVrqOption11},
        {regs::RegRevisionId3, kOldHardware}},
       [](const Vantor_API& b) {
         EXPECT_EQ(b.boardRevision, 1);
         EXPECT_EQ(b.channel3OnPort2, 1);
         EXPECT_EQ(b.vrqOptionFlag, 0);
         EXPECT_EQ(b.vrqMarkerMissing, 0);
       }},
      {model::kModel5984, {{regs::RegRevisionBits, 0xC6}},
       [](const Vantor_API& b) {
         EXPECT_EQ(b.revision6B, 2);
         EXPECT_EQ(b.port3Enabled, 1);
         EXPECT_EQ(b.channel1OnPort0, 1);
         EXPECT_EQ(b.revision6BBit7, 1);
       }},
      {model::kModel5619,
       {{regs::RegOptionCode, registers::kFmVariantCode},
        {regs::RegRevisionId0, registers::kFmVariantOption}},
       [](const Vantor_API& b) {
         EXPECT_EQ(b.jitVariant, 12);
         EXPECT_EQ(b.jitOption, 1);
       }},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    StartBoard(static_cast<std::uint16_t>(c.model));
    for (const auto& m : c.markers) sim->board().SetRegister(0, m.address, m.value);
    ASSERT_TRUE(ConnectBoard());
    SCOPED_TRACE(c.model);
    c.expect(Board());
    APIDisconnect(kBoard);
  }
  // A model without a check reads no revision register and keeps the fields.
  StartBoard(model::kModel5283);
  ASSERT_TRUE(ConnectBoard());
  for (const auto& a : RegisterAccesses(sim->board()))
    EXPECT_TRUE(a.address != regs::RegRevisionId1 && a.address != regs::RegRevisionBits)
        << a.address;
  EXPECT_EQ(Board().jitVariant, 12);
}

// ---------------------------------------------------------------------------------------------
// Device probe

TEST_F(IdentityTest, DeviceProbeAsksTheDeviceAndFlagsAMissingOne) {
  sim->board().SetDevicePresent(2, false);
  sim->board().ClearLog();
  pauses.Clear();
  EXPECT_TRUE(Board().CheckDeviceId(1));
  EXPECT_EQ(RegisterAccesses(sim->board()),
            (std::vector<RegisterAccess>{{true, 1, regs::RegDeviceAddress, 0},
                                         {true, 1, regs::RegDeviceData, 0},
                                         {false, 1, regs::RegDeviceData, 0}}));
  EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>{50});

  sim->board().ClearLog();
  EXPECT_FALSE(Board().CheckDeviceId(2));
  const auto accesses = RegisterAccesses(sim->board());
  ASSERT_EQ(accesses.size(), 4u);
  EXPECT_EQ(accesses[3], (RegisterAccess{true, 2, regs::RegDaughterBoardFlag, 0}));
  EXPECT_FALSE(Board().CheckDeviceId(16)) << "no such port";
}

TEST_F(IdentityTest, PortRulesOfTheRemappedModels) {
  Vantor_API& b = Board();
  struct Case {
    int model, on2, on0, port, expected;
  } cases[] = {
      {model::kModel5765, 1, 0, 3, 2}, {model::kModel5765, 0, 0, 3, 3},
      {model::kModel5765, 1, 0, 1, 1}, {model::kModel5984, 0, 1, 1, 0},
      {model::kModel5984, 0, 0, 1, 1}, {model::kModel5984, 0, 1, 3, 3},
      {model::kModel5283, 1, 1, 3, 3}, {model::kModel5283, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testsupport::CaseOf(cases, c));
    b.boardModel = c.model;
    b.channel3OnPort2 = c.on2;
    b.channel1OnPort0 = c.on0;
    // The sampling point goes to the channel after both port rules.
    EXPECT_EQ(Route(b, Operation::kChangeBERPhase, c.port).block, c.expected)
        << c.model << " port " << c.port;
  }
  EXPECT_EQ(Route(b, Operation::kPRBSVerfication, 16).block, -1);
  EXPECT_EQ(Route(b, Operation::kPRBSVerfication, -1).block, -1);
}

}  // namespace
}  // namespace vantor::board
