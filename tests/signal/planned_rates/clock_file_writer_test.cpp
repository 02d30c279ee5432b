// The clock-register file writer: the synthesiser frequency planned for a rate, the file it
// saves (which the counted loaders read back), the folder it creates, and what it leaves alone
// when it cannot plan or write.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "clockplan/si5346_api.h"
#include "model/models.h"
#include "planned_rates_fixture.h"
#include "signal/planned_rates/clock_file_writer.h"

namespace vantor::signal {
namespace {

namespace fs = std::filesystem;
using boardsim::SynthWrite;
using model::kModel5283;

// What the planner makes of these frequencies as the writer asks (mode 0, model 5217).
struct Plan {
  std::vector<SynthWrite> image;
  double finA, foutA, finB, foutB;
};
// The parameters are copies, so the planner writes its results into them and the caller's
// frequencies stay as they were. p is built after PlanClock and therefore holds the frequencies as
// planned.
Plan PlanFor(double finA, double foutA, double finB, double foutB) {
  clockplan::SI5346_API synth;
  synth.PlanClock(&finA, &foutA, &finB, &foutB, clockplan::kPlanModeClockFile, model::kModel5217);
  Plan p{{}, finA, foutA, finB, foutB};
  for (std::size_t i = 0; i < synth.registerAddresses.size(); ++i)
    p.image.push_back({synth.registerAddresses[i], synth.registerValues[i]});
  return p;
}

std::string FileText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The expected text is a BertOnly line followed by one decimal address,value line for each write,
// so {1, 2} becomes 1,2.
std::string ClockFileText(const std::vector<SynthWrite>& image) {
  std::string text = "BertOnly\n";
  for (const auto& w : image)
    text += std::to_string(w.address) + "," + std::to_string(w.value) + "\n";
  return text;
}

class ClockFileWriterTest : public PlannedRatesTest {
 protected:
  void OpenWriter() { Open(model::kModel5283); }
};

TEST_F(ClockFileWriterTest, RateBandPicksTheSynthesiserFrequencyAndTheFileHoldsThePlan) {
  struct Case {
    int revision6B;
    double rate;
    const char* rateText;
    // 1.0 matches none of the asked frequencies, so using the caller's value below 32 Gb/s would
    // make the comparison fail.
    double callerFoutA;
    // The rate in Mb/s over a divisor that depends on the band: 3000 / 16 = 187.5, 5000 / 32 =
    // 156.25, 10312.5 / 64 = 161.1328125 and 25781.25 / 100 = 257.8125. At 15.5 and 16 revision6B
    // decides: 1 divides by 64 and 0 by 100, so 16000 becomes 250 or 160.
    double askedFoutA;
  } cases[] = {
      {0, 3.0, "3", 1.0, 187.5},
      {0, 5.0, "5", 1.0, 156.25},
      {0, 10.3125, "10.3125", 1.0, 161.1328125},
      {1, 15.5, "15.5", 1.0, 242.1875},
      {0, 15.5, "15.5", 1.0, 155.0},
      {1, 16.0, "16", 1.0, 250.0},
      {0, 16.0, "16", 1.0, 160.0},
      {0, 25.78125, "25.78125", 1.0, 257.8125},
      {0, 32.0, "32", 312.5, 312.5},  // from 32 Gb/s the caller's frequency
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("rate ") + c.rateText + " revision " + std::to_string(c.revision6B));
    OpenWriter();
    Board().revision6B = c.revision6B;
    double finA = 7.0, foutA = c.callerFoutA, finB = 50.0, foutB = 161.1328125;
    // Planned before the call, because WriteClkFile overwrites the four variables with the planned
    // frequencies.
    const Plan expected = PlanFor(finA, c.askedFoutA, finB, foutB);
    ASSERT_FALSE(expected.image.empty());

    EXPECT_EQ(Board().WriteClkFile(folder, c.rate, &finA, &foutA, &finB, &foutB), 1);
    // The same plan has to show in three places: the writes the synthesiser received, the text of
    // the file, and the frequencies handed back.
    EXPECT_EQ(Sim().SynthStream(0), expected.image);
    EXPECT_EQ(FileText(folder + c.rateText + ".clk"), ClockFileText(expected.image));
    EXPECT_EQ(finA, expected.finA);
    EXPECT_EQ(foutA, expected.foutA);
    EXPECT_EQ(finB, expected.finB);
    EXPECT_EQ(foutB, expected.foutB);
    EXPECT_EQ(pauses.pauses(), std::vector<std::uint32_t>{20});
    APIDisconnect(kBoard);
  }
}

TEST_F(ClockFileWriterTest, WrittenFileLoadsBackThroughBothCountedLoaders) {
  OpenWriter();
  double finA = 50, foutA = 0, finB = 50, foutB = 161.1328125;
  ASSERT_EQ(Board().WriteClkFile(folder, 10.3125, &finA, &foutA, &finB, &foutB), 1);
  const auto written = Sim().SynthStream(0);
  // The fixed count ensures that the loads below are not compared with an empty stream.
  ASSERT_EQ(written.size(), 378u);

  // Emptied before each load, so the comparison sees the loader's writes and not those left by the
  // writer.
  Sim().ClearSynthStreams();
  EXPECT_EQ(Board().LoadClkFileCounted(folder, 10.3125), 1);
  EXPECT_EQ(Sim().SynthStream(0), written);
  Sim().ClearSynthStreams();
  EXPECT_EQ(Board().LoadClkFileCounted2(folder, 10.3125), 1);
  EXPECT_EQ(Sim().SynthStream(0), written);
}

TEST_F(ClockFileWriterTest, MissingFolderIsCreatedOneLevelDeep) {
  OpenWriter();
  const std::string newFolder = folder + "new/";
  double finA = 50, foutA = 0, finB = 50, foutB = 161.1328125;
  EXPECT_EQ(Board().WriteClkFile(newFolder, 10.3125, &finA, &foutA, &finB, &foutB), 1);
  EXPECT_TRUE(DirectoryExists(newFolder));
  EXPECT_TRUE(fs::is_regular_file(newFolder + "10.3125.clk"));
}

TEST_F(ClockFileWriterTest, MissingParentGivesFailureAndTouchesNothing) {
  OpenWriter();
  // Two levels are missing here and just the last one can be created, so the call gives up before
  // planning: the four frequencies keep their values and the board receives nothing.
  const std::string newFolder = folder + "a/b/";
  double finA = 1, foutA = 2, finB = 3, foutB = 4;
  EXPECT_EQ(Board().WriteClkFile(newFolder, 10.3125, &finA, &foutA, &finB, &foutB), 0);
  EXPECT_FALSE(fs::exists(folder + "a"));
  EXPECT_EQ(finA, 1);
  EXPECT_EQ(foutA, 2);
  EXPECT_EQ(finB, 3);
  EXPECT_EQ(foutB, 4);
  EXPECT_TRUE(Sim().Log().empty());
  EXPECT_TRUE(pauses.pauses().empty());
}

TEST_F(ClockFileWriterTest, PlanThatFailsLeavesAGoodClockFileAsItIs) {
  OpenWriter();
  WriteClockFile("32.clk", {"BertOnly", "1,2", "3,4"});
  const std::string before = FileText(folder + "32.clk");
  // DSPLL A has no plan from 710.5 MHz.
  double finA = 50, foutA = 800, finB = 50, foutB = 161.1328125;
  // The rate has to be 32 for this: at the lower rates foutA is replaced, and the 800 would not
  // reach the planner.
  EXPECT_EQ(Board().WriteClkFile(folder, 32.0, &finA, &foutA, &finB, &foutB), 0);
  EXPECT_EQ(FileText(folder + "32.clk"), before);
  EXPECT_FALSE(fs::exists(folder + "32.clk.tmp"));
  EXPECT_TRUE(Sim().Log().empty());
}

TEST_F(ClockFileWriterTest, ExistingFileIsReplacedWhole) {
  OpenWriter();
  std::vector<std::string> old{"BertOnly"};
  // The old file has more entries than the 378 of the new plan, and none of them may remain.
  for (int k = 0; k < 450; ++k) old.push_back("9,9");
  WriteClockFile("10.3125.clk", old);
  double finA = 50, foutA = 0, finB = 50, foutB = 161.1328125;
  ASSERT_EQ(Board().WriteClkFile(folder, 10.3125, &finA, &foutA, &finB, &foutB), 1);
  EXPECT_EQ(FileText(folder + "10.3125.clk"), ClockFileText(Sim().SynthStream(0)));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no temporary file is left beside it";
}

TEST_F(ClockFileWriterTest, FileThatCannotBeWrittenLeavesNoPartialFileAndStillPrograms) {
  OpenWriter();
  // A folder with the target's name makes it impossible to put the file in place. All 378 writes
  // still reach the synthesiser and the result is 1: a failed save neither stops the programming
  // nor changes the result.
  fs::create_directory(folder + "10.3125.clk");  // the name is taken by a folder
  double finA = 50, foutA = 0, finB = 50, foutB = 161.1328125;
  EXPECT_EQ(Board().WriteClkFile(folder, 10.3125, &finA, &foutA, &finB, &foutB), 1);
  EXPECT_EQ(Sim().SynthStream(0).size(), 378u);
  EXPECT_TRUE(fs::is_directory(folder + "10.3125.clk"));
  EXPECT_FALSE(fs::exists(folder + "10.3125.clk.tmp"));
}

TEST_F(ClockFileWriterTest, DirectoryExistsOnlyForDirectories) {
  OpenWriter();
  // An existing name is not enough, so a regular file is tried as well as a missing path.
  WriteClockFile("plain.clk", {"BertOnly"});
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_FALSE(DirectoryExists(folder + "plain.clk"));
  EXPECT_FALSE(DirectoryExists(folder + "missing/"));
  EXPECT_FALSE(DirectoryExists(""));
}

}  // namespace
}  // namespace vantor::signal
