// Clock-register files: names, the line grammar, and the seven loaders streaming a file to the
// simulated board's synthesiser.
#include <clocale>
#include <functional>
#include <locale>

#include "line_rate_fixture.h"
#include "support/board_registers.h"

namespace vantor::signal {
namespace {

using namespace vantor::board;  // model numbers
using testsupport::Read;
using testsupport::SynthStream;
using testsupport::Write;

// ---------------------------------------------------------------------------------------------
// Names

TEST(ClockFileNameTest, RateTextHasTenSignificantDigitsInTheGeneralFormat) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    // The exponent decides the form: 9999999999 has ten digits and stays plain, 1e10 needs eleven
    // and turns scientific, as does 0.00001 with its exponent below -4. Trailing zeros are
    // dropped, so 12345678901 rounds to 1.23456789e+10.
    double rate;
    const char* text;
  } cases[] = {
      {10.3125, "10.3125"},   {28, "28"},           {25.78125, "25.78125"},
      {1e10, "1e+10"},        {0.0001, "0.0001"},   {0.00001, "1e-05"},
      {9999999999, "9999999999"}, {12345678901.0, "1.23456789e+10"},
      {1.23456789012, "1.23456789"}, {14.0625, "14.0625"}, {-2.5, "-2.5"}, {0, "0"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ClockRateText(c.rate), c.text) << c.text;
  EXPECT_EQ(ClockFileName("./clk/", 25.78125), "./clk/25.78125.clk");
  // The two rates are joined in argument order, so swapping them names another file.
  EXPECT_EQ(ClockFileName("./clk/", 25.78125, 10.3125), "./clk/25.78125_10.3125.clk");
  EXPECT_EQ(ClockFileName("", 28), "28.clk") << "an empty folder is the working folder";
  EXPECT_EQ(ClockFileName("C:\\clk", 28), "C:\\clk28.clk") << "the folder is a bare prefix";
}

TEST(ClockFileNameTest, ToTextWritesEachValueAsAStreamDoes) {
  EXPECT_EQ(ToText("Date-2026"), "Date-2026");
  EXPECT_EQ(ToText(static_cast<std::uint16_t>(0)), "0");
  // The largest 16-bit value must print as an unsigned number; through a signed type it would read
  // -1.
  EXPECT_EQ(ToText(static_cast<std::uint16_t>(65535)), "65535");
  EXPECT_EQ(ToText(std::string("eyeChannel_")), "eyeChannel_");
}

// A host that switched to a comma decimal point must still get "10.3125" and read "291,2" as
// two numbers.
TEST(ClockFileNameTest, NamesAndNumbersIgnoreTheHostLocale) {
  // With this locale installed globally, a stream created later and left on its default locale
  // would write 10,3125 and read 291,2 as the single number 291.2.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
  };
  // global() hands back the locale it replaces, which is kept for the restore below. The new
  // locale owns the facet and deletes it, so there is no delete here.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  EXPECT_EQ(ClockFileName("", 10.3125), "10.3125.clk");
  EXPECT_EQ(ParseFixedCountLine("291,2"), (SynthPair{291, 2}));
  EXPECT_EQ(ParseCountedLine("291,2"), (SynthPair{291, 2}));
  EXPECT_EQ(ReadClockNumber("2.5e1"), 25.0);
  // The global locale belongs to the whole process, so later tests would inherit the comma. The
  // checks above are EXPECTs, which do not leave the test early, so a failed one still gets here.
  std::locale::global(previous);
}

// ---------------------------------------------------------------------------------------------
// Line grammar

TEST(ClockLineTest, FixedCountLinesTakeAnyOneSeparatorAndTruncateToTheLow16Bits) {
  // Laid out by hand: one case per entry.
  // clang-format off
  struct Case {
    const char* line;
    // After the first number one character is skipped, whatever it is, then the second is read; a
    // field without a number gives 0. In "x9" nothing is read, x is skipped and 9 is the value,
    // while in "x,9" the second read starts at the comma and gives 0. 70000 keeps its low 16 bits,
    // 4464.
    SynthPair pair;
  } cases[] = {
      {"291,2", {291, 2}},       {"291.9,2.7", {291, 2}},   {"291;2", {291, 2}},
      {"291 2", {291, 2}},       {" 291, 2", {291, 2}},     {"291,2\r", {291, 2}},
      {"291,2 trailing", {291, 2}}, {"1e3,2E1", {1000, 20}}, {"+7,-0.9", {7, 0}},
      {"-1,5", {0xFFFF, 5}},     {"70000,3", {70000 & 0xFFFF, 3}},
      {"1e999,2", {0xFFFF, 2}},  // saturates at the largest 32-bit code
      {"-1e999,2", {0, 2}},      // the smallest code has low bits 0
      {"5", {5, 0}},             {"", {0, 0}},              {"x,9", {0, 0}},
      {"x9", {0, 9}},            // no number: the value starts one character in
      {"nan,4", {0, 0}},         {".5,.5", {0, 0}},         {"12.,3", {12, 3}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseFixedCountLine(c.line), c.pair);
  }
}

TEST(ClockLineTest, CountedLinesNeedTwoFieldsBetweenCommasAndCarriageReturns) {
  struct Case {
    const char* line;
    // nullopt means that the line is no pair, which is what ends a counted file; it differs from a
    // pair of zeros. An empty field before another field reads as 0, as in ",5,6", but empty
    // fields at the end do not count, so "1\r" has one field. A semicolon does not separate here,
    // though the fixed-count grammar accepts it.
    std::optional<SynthPair> pair;
  } cases[] = {
      {"1,2", SynthPair{1, 2}},     {"1,2\r", SynthPair{1, 2}}, {"3.7,4.2", SynthPair{3, 4}},
      {" 7 , 8 ", SynthPair{7, 8}}, {"1,2,3", SynthPair{1, 2}}, {"1\r2", SynthPair{1, 2}},
      {",5,6", SynthPair{0, 5}},    {"1,,2", SynthPair{1, 0}},  {"", std::nullopt},
      {"1", std::nullopt},          {"1\r", std::nullopt},      {",,\r", std::nullopt},
      {"1;2", std::nullopt},        {"BertOnly", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCountedLine(c.line), c.pair);
  }
}

// ---------------------------------------------------------------------------------------------
// The seven loaders

struct LoaderCase {
  // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
  // Expected() also compares it to find the loader that writes the input select.
  const char* name;
  std::function<int(Vantor_API&, const std::string&)> load;  // (board, folder)
  std::string file;                                          // the file it must read
  bool firstLine;  // the file has a first line before its data
  // For a fixed-count loader this is the exact number of pairs it needs and streams: one line
  // fewer fails, further lines are ignored.
  int dataLines;   // 0: counted
  std::uint16_t block;
};

// Laid out by hand: one loader per entry.
// clang-format off
const LoaderCase kLoaders[] = {
    {"DualRate",
     [](Vantor_API& b, const std::string& f) {
       return b.LoadClkFileDualRate(f, 25.78125, 10.3125);
     },
     "25.78125_10.3125.clk", true, 378, 0},
    {"InputSelect",
     [](Vantor_API& b, const std::string& f) { return b.LoadClkFileWithInputSelect(f, 10.3125); },
     "10.3125.clk", true, 379, 0},
    {"Counted", [](Vantor_API& b, const std::string& f) { return b.LoadClkFileCounted(f, 28); },
     "28.clk", true, 0, 0},
    {"Counted2", [](Vantor_API& b, const std::string& f) { return b.LoadClkFileCounted2(f, 28); },
     "28.clk", true, 0, 0},
    {"Small", [](Vantor_API& b, const std::string& f) { return b.LoadSmallClkFile(f, 14.0625); },
     "14.0625.clk", false, 45, 0},
    {"SmallDualRate",
     [](Vantor_API& b, const std::string& f) {
       // Block 1 and not 0, so a loader that ignored its block argument would show up in the event
       // comparison.
       return b.LoadSmallClkFileDualRate(f, 1, 25.78125, 10.3125);
     },
     "25.78125_10.3125.clk", false, 45, 1},
    {"DualRateOnBlock",
     [](Vantor_API& b, const std::string& f) {
       return b.LoadClkFileDualRateOnBlock(f, 3, 25.78125, 10.3125);
     },
     "25.78125_10.3125.clk", false, 378, 3},
};
// clang-format on

void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

// Runs each test body once per loader. A test connects, writes the clock file, calls Load() and
// compares what the simulated board saw with Expected() and PairWrites().
class LoaderTest : public LineRateTest, public ::testing::WithParamInterface<LoaderCase> {
 protected:
  int Load() { return GetParam().load(Board(), folder); }
  // A counted loader takes its length from the file, so any number up to its limit of 500 pairs
  // would do; 378 is used for it.
  int Lines() const { return GetParam().dataLines == 0 ? 378 : GetParam().dataLines; }
  // The file the loader reads, with decoys of other spellings beside it that stream from
  // address 9000 on.
  void WriteFiles(int dataLines, bool crlf = false) {
    const LoaderCase& c = GetParam();
    // Drops the four characters of ".clk".
    const std::string stem = c.file.substr(0, c.file.size() - 4);
    // Each decoy has a full set of lines and would load without an error. Its addresses from 9000
    // on are what would give away a loader that opened the wrong name.
    for (const std::string& decoy : {stem + ".CLK", stem + "0.clk", stem + ".clk.bak", stem + "clk",
                                     "0" + c.file, stem + " .clk"})
      WritePairFile(decoy, Lines(), c.firstLine ? "1" : "", 9000);
    std::vector<std::string> lines;
    // For the input-select loader this line chooses the input. The other loaders with a first line
    // must pass over it without a trace, as Expected() lists no event for them.
    if (c.firstLine) lines.push_back("1");
    for (auto& l : PairLines(dataLines)) lines.push_back(l);
    WriteClockFile(c.file, lines, crlf ? "\r\n" : "\n");
  }
  // What a loader sends besides the stream: the input select of the first line "1".
  std::vector<BoardEvent> Expected(std::uint32_t pairs) {
    std::vector<BoardEvent> events;
    // The select comes before the stream, and the comparison of events keeps their order.
    if (std::string(GetParam().name) == "InputSelect")
      events.push_back(Write(1, regs::RegClockOutSelect, 1));
    events.push_back(SynthStream(GetParam().block, pairs));
    return events;
  }
};

TEST_P(LoaderTest, StreamsItsFileToTheSynthesiserOfItsBlockAndSettles) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF lines" : "LF lines");
    Connect(model::kModel5283);
    WriteFiles(Lines(), crlf);
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(Events(), Expected(static_cast<std::uint32_t>(Lines())));
    EXPECT_EQ(Sim().SynthStream(GetParam().block), PairWrites(Lines()));
    // One settle pause for the whole file, not one per pair. The fixture records pauses, so
    // nothing is slept here.
    EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>{registers::kSynthSettlePauseMs});
    // The synthesiser answers the latched register.
    std::uint16_t address = 7, value = 0;
    // The first argument 1 writes and 0 reads: latch address 7, then fetch its data. The value
    // starts at 0, so a read that stored nothing could not pass for the 106 expected from the
    // stream.
    Board().AccessBoardRegister(1, GetParam().block, regs::RegClockSynthAddress, &address);
    Board().AccessBoardRegister(0, GetParam().block, regs::RegClockSynthData, &value);
    EXPECT_EQ(value, 106);
    APIDisconnect(kBoard);
  }
}

TEST_P(LoaderTest, AMissingFileTouchesNothing) {
  Connect(model::kModel5283);
  const LoaderCase& c = GetParam();
  // A complete file under a longer name lies in the folder, so success here would mean that the
  // loader did not insist on the exact name.
  WritePairFile(c.file + ".old", Lines(), c.firstLine ? "1" : "");
  EXPECT_EQ(Load(), 0);
  // The file must be opened before anything is sent, so even the input select stays away.
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(pauses.pauses().empty());
}

using FixedCountLoaderTest = LoaderTest;

TEST_P(FixedCountLoaderTest, AFileThatEndsEarlyWritesNothing) {
  Connect(model::kModel5283);
  // One line short of the count. The loader has to read all its lines before the first write,
  // otherwise the synthesiser would be left with part of a configuration.
  WriteFiles(Lines() - 1);
  EXPECT_EQ(Load(), 0);
  EXPECT_TRUE(Sim().Log().empty()) << "not even the input select";
  EXPECT_TRUE(pauses.pauses().empty());
  // Lines beyond the count are not read.
  WriteFiles(Lines() + 3);
  EXPECT_EQ(Load(), 1);
  // Three more lines were in the file; the stream still ends at the loader's own count.
  EXPECT_EQ(Sim().SynthStream(GetParam().block), PairWrites(Lines()));
}

std::vector<LoaderCase> FixedCountLoaders() {
  std::vector<LoaderCase> fixed;
  // Counted loaders are left out because a shorter file is valid for them: they stream the pairs
  // they find and return 1.
  for (const auto& c : kLoaders)
    if (c.dataLines != 0) fixed.push_back(c);
  return fixed;
}

// Names each instance after its loader, so a failure reads DualRate or Small instead of an index.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderTest, ::testing::ValuesIn(kLoaders),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Loaders, FixedCountLoaderTest, ::testing::ValuesIn(FixedCountLoaders()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineRateTest, ALoaderRefusesABlockOutside0To15) {
  Connect(model::kModel5283);
  // The file exists and is long enough for both loaders, so the block number is the sole reason to
  // refuse.
  WritePairFile("25.78125_10.3125.clk", 378);
  EXPECT_EQ(Board().LoadSmallClkFileDualRate(folder, 16, 25.78125, 10.3125), 0);
  // The low bits of 0x8003 are 3: a check that masked the number first would accept it as block 3.
  EXPECT_EQ(Board().LoadClkFileDualRateOnBlock(folder, 0x8003, 25.78125, 10.3125), 0);
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(pauses.pauses().empty());
}

// ---------------------------------------------------------------------------------------------
// Input select

TEST_F(LineRateTest, InputSelectFollowsTheFirstLineAndTheModel) {
  constexpr std::uint16_t kControl = 0x00F7;  // bit 1 set among others
  struct Case {
    int model;
    const char* firstLine;
    // A first line that truncates to 0 or 1 sets the select on block 1, any other number on block
    // 3. The value written depends on the model: for "2" it is 2 on kModel5797 and 0 on
    // kModel5283. kModel5765 also clears the latch bit and sets it again, keeping the other
    // control bits.
    std::vector<BoardEvent> before;  // what precedes the stream
    std::uint32_t pairs;
  } cases[] = {
      {model::kModel5797, "2", {Write(3, regs::RegClockOutSelect, 2)}, 379},
      {model::kModel5823, "7", {Write(3, regs::RegClockOutSelect, 2)}, 379},
      {model::kModel5283, "2", {Write(3, regs::RegClockOutSelect, 0)}, 379},
      {model::kModel5797, "0", {Write(1, regs::RegClockOutSelect, 0)}, 379},
      {model::kModel5283, "0", {Write(1, regs::RegClockOutSelect, 1)}, 379},
      {model::kModel5283, "BertOnly", {Write(1, regs::RegClockOutSelect, 1)}, 379},  // reads as 0
      {model::kModel5823, "1", {Write(1, regs::RegClockOutSelect, 1)}, 379},
      {model::kModel5283, "1.9", {Write(1, regs::RegClockOutSelect, 1)}, 379},
      {model::kModel5283, "-0.5", {Write(1, regs::RegClockOutSelect, 1)}, 379},  // truncates to 0
      {model::kModel5283, "1e99", {Write(3, regs::RegClockOutSelect, 0)}, 379},  // saturates: other
      {model::kModel5765,
       "2",
       {Write(3, regs::RegClockOutSelect, 0), Read(0, regs::RegBoardControl),
        Write(0, regs::RegBoardControl, kControl & ~registers::kBoardControlInputLatch),
        Write(0, regs::RegBoardControl, kControl)},
       381},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " first line " + c.firstLine);
    Connect(static_cast<std::uint16_t>(c.model));
    // Set after the connect, so the read-modify-write of the control register starts from this
    // known value.
    Sim().SetRegister(0, regs::RegBoardControl, kControl);
    // 381 lines are enough for every model in the table; those that take 379 leave the last two
    // unread.
    WritePairFile("25.78125.clk", 381, c.firstLine);
    EXPECT_EQ(Board().LoadClkFileWithInputSelect(folder, 25.78125), 1);
    auto expected = c.before;
    expected.push_back(SynthStream(0, c.pairs));
    EXPECT_EQ(Events(), expected);
    APIDisconnect(kBoard);
  }
}

TEST_F(LineRateTest, Model5765NeedsItsLongerInputSelectFile) {
  Connect(model::kModel5765);
  // 379 lines satisfy the other models of the table above, but this one needs 381 and must refuse
  // the file before it writes the input select.
  WritePairFile("25.78125.clk", 379, "2");
  EXPECT_EQ(Board().LoadClkFileWithInputSelect(folder, 25.78125), 0);
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(pauses.pauses().empty());
}

// ---------------------------------------------------------------------------------------------
// Counted files

TEST_F(LineRateTest, ACountedFileEndsAtItsFirstLineThatIsNotAPair) {
  struct Case {
    const char* name;
    // The first entry is the file's first line, which is not data. Reading stops for good at the
    // first line that is no pair: in the first case "5,6" after the empty line is not streamed.
    std::vector<std::string> lines;
    std::vector<boardsim::SynthWrite> stream;
  } cases[] = {
      {"empty line", {"BertOnly", "1,2", "3,4", "", "5,6"}, {{1, 2}, {3, 4}}},
      {"single field", {"BertOnly", "1,2", "3", "5,6"}, {{1, 2}}},
      {"semicolon", {"x", "1;2", "5,6"}, {}},
      {"no data lines", {"BertOnly"}, {}},
      {"empty file", {}, {}},
      {"fields split by CR", {"BertOnly", "1\r2", "3,4"}, {{1, 2}, {3, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(model::kModel5917);
    WriteClockFile("28.clk", c.lines);
    // An empty file still returns 1 and streams nothing, whereas a missing file returns 0.
    EXPECT_EQ(Board().LoadClkFileCounted(folder, 28), 1);
    EXPECT_EQ(Sim().SynthStream(0), c.stream);
    EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>{registers::kSynthSettlePauseMs})
        << "a counted file settles even with no pair";
    APIDisconnect(kBoard);
  }
}

TEST_F(LineRateTest, ACountedFileHoldsAtMost500Pairs) {
  struct Case {
    const char* name;
    int pairs;
    // "\n7,7" is pushed as one entry but makes two lines, an empty one and a pair. The empty line
    // ends the data at 500, so the pair after it does not count as number 501.
    std::string after;  // a line after the pairs
    int result;
    int streamed;
  } cases[] = {
      {"500", 500, "", 1, 500},
      {"500, then an empty line and more", 500, "\n7,7", 1, 500},
      {"501", 501, "", 0, 0},
      {"600", 600, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(model::kModel5917);
    auto lines = PairLines(c.pairs);
    lines.insert(lines.begin(), "BertOnly");
    if (!c.after.empty()) lines.push_back(c.after);
    WriteClockFile("28.clk", lines);
    // Too many pairs refuse the whole file: with 501 nothing is streamed, rather than the first
    // 500.
    EXPECT_EQ(Board().LoadClkFileCounted2(folder, 28), c.result);
    EXPECT_EQ(Sim().SynthStream(0).size(), static_cast<std::size_t>(c.streamed));
    EXPECT_EQ(pauses.pauses().size(), c.result == 1 ? 1u : 0u);
    if (c.result == 0) {
      EXPECT_TRUE(Sim().Log().empty());
    }
    APIDisconnect(kBoard);
  }
}

// ---------------------------------------------------------------------------------------------
// Long lines: a line holds 99 characters; after a longer one nothing more can be read.

TEST_F(LineRateTest, ALineLongerThan99CharactersEndsTheReadableFile) {
  // Long enough to push any line it is added to past 99 characters.
  const std::string tail(120, 'x');
  // Three characters and 96 blanks, exactly at the limit; the assertion below guards that sum.
  const std::string exactly99 = "9,9" + std::string(96, ' ');
  ASSERT_EQ(exactly99.size(), 99u);
  Connect(model::kModel5917);

  // Counted: the long line's first 99 characters still give a pair; the next line is unread.
  WriteClockFile("28.clk", {"BertOnly", "1,2", "3,4" + tail, "5,6"});
  EXPECT_EQ(Board().LoadClkFileCounted(folder, 28), 1);
  EXPECT_EQ(Sim().SynthStream(0), (std::vector<boardsim::SynthWrite>{{1, 2}, {3, 4}}));

  // A line of exactly 99 characters is whole.
  Forget();
  WriteClockFile("28.clk", {"BertOnly", exactly99, "5,6"});
  EXPECT_EQ(Board().LoadClkFileCounted(folder, 28), 1);
  EXPECT_EQ(Sim().SynthStream(0), (std::vector<boardsim::SynthWrite>{{9, 9}, {5, 6}}));

  // Fixed count: a long line before the last one leaves the file short.
  Forget();
  auto lines = PairLines(45);
  // Index 9 is the tenth line, so 10 of the 45 lines can be read and the loader must refuse the
  // file.
  lines[9] += tail;
  WriteClockFile("28.clk", lines);
  EXPECT_EQ(Board().LoadSmallClkFile(folder, 28), 0);
  EXPECT_TRUE(Sim().Log().empty());

  // ... while a long last line still counts as read.
  lines = PairLines(45);
  lines[44] += tail;
  WriteClockFile("28.clk", lines);
  // The refused load above sent nothing, so the stream holds just the 45 pairs of this file.
  EXPECT_EQ(Board().LoadSmallClkFile(folder, 28), 1);
  EXPECT_EQ(Sim().SynthStream(0), PairWrites(45));

  // A long first line of a counted file leaves no pair to read.
  Forget();
  // Even the unused first line counts for the limit: once it is too long, "1,2" cannot be reached,
  // and the counted loader treats the file as one without data.
  WriteClockFile("28.clk", {"BertOnly" + tail, "1,2"});
  EXPECT_EQ(Board().LoadClkFileCounted(folder, 28), 1);
  EXPECT_TRUE(Sim().SynthStream(0).empty());
}

}  // namespace
}  // namespace vantor::signal
