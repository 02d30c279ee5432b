// The clock-register file writer: plans the synthesiser for a rate, saves the register set as
// the rate's clock file ("BertOnly", then one "address,value" line per register, as the counted
// loaders read it) and programs it into the synthesiser.
#include "signal/planned_rates/clock_file_writer.h"
#include "signal/board_members.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>

#include "board/board.h"
#include "board/settle.h"
#include "clockplan/si5346_api.h"
#include "model/models.h"
#include "registers/line_rate.h"
#include "signal/line_rate/clock_files.h"
#include "signal/planned_rates/rate_bands.h"

namespace vantor::signal {

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vantor::signal

namespace vantor {
using namespace signal;  // this file's own names in the board members below
namespace signal {
namespace {

using signal::BandValue;
using signal::RateBand;

constexpr std::uint16_t kClockFileSynthBlock = 0;
// A new clock folder is readable and writable by everyone the process's umask allows.
constexpr mode_t kFolderMode = 0777;
// The file the counted loaders read: this first line, then the data lines.
constexpr char kClockFileHeader[] = "BertOnly";
constexpr char kTemporarySuffix[] = ".tmp";
// Clock files are planned as the 5217's: DSPLL A from the 50 MHz reference.
constexpr int kClockFilePlanModel = model::kModel5217;
constexpr double kMHzPerGbps = 1000.0;

// Synthesiser output = rate / divisor, the divisor by rate band (the port dividers of the same
// bands); from 32 Gb/s the caller's frequency is planned unchanged.
constexpr std::array<RateBand, 4> kOutputDivisorsRevision1{{
    {3.0, true, 16},
    {5.0, true, 32},
    {16.0, true, 64},
    {32.0, false, 100},
}};
constexpr std::array<RateBand, 4> kOutputDivisors{{
    {3.0, true, 16},
    {5.0, true, 32},
    {15.0, true, 64},
    {32.0, false, 100},
}};

// Writes the image as a clock file; false when any part of the file could not be written.
bool SaveClockFile(const std::string& path, const clockplan::SI5346_API& synth) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  bool ok = std::fprintf(f, "%s\n", kClockFileHeader) > 0;
  for (std::size_t i = 0; ok && i < synth.registerAddresses.size(); ++i)
    ok = std::fprintf(f, "%u,%u\n", static_cast<unsigned>(synth.registerAddresses[i]),
                      static_cast<unsigned>(synth.registerValues[i])) > 0;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace
}  // namespace signal

int board::Vantor_API::WriteClkFile(std::string folder, double rateGbps, double* finA,
                                    double* foutA, double* finB, double* foutB) {
  if (finA == nullptr || foutA == nullptr || finB == nullptr || foutB == nullptr) return 0;
  if (!signal::DirectoryExists(folder) && ::mkdir(folder.c_str(), kFolderMode) != 0) return 0;
  const std::string path = signal::ClockFileName(folder, rateGbps);

  const auto& divisors = revision6B == 1 ? std::span<const RateBand>(kOutputDivisorsRevision1)
                                         : std::span<const RateBand>(kOutputDivisors);
  if (const auto divisor = BandValue(divisors, rateGbps))
    *foutA = rateGbps * kMHzPerGbps / *divisor;
  clockSynth.PlanClock(finA, foutA, finB, foutB, clockplan::kPlanModeClockFile,
                       kClockFilePlanModel);
  // Without a plan there is nothing to save or program; a good clock file stays as it is.
  if (clockSynth.registerAddresses.empty()) return 0;

  // Written beside the file and renamed over it, so a failed write never leaves a truncated
  // clock file. A file that cannot be written does not stop the programming.
  const std::string temporary = path + kTemporarySuffix;
  if (SaveClockFile(temporary, clockSynth)) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
  } else {
    std::remove(temporary.c_str());
  }

  StreamSynthRegisters(kClockFileSynthBlock, clockSynth.registerAddresses,
                       clockSynth.registerValues);
  SettleBoard(*this, registers::kSynthSettlePauseMs);
  // Programmed only when the whole stream reached the board: a failed exchange leaves the
  // connection broken.
  return hwLayer.Link() == transport::HwLayer::LinkState::kOpen ? 1 : 0;
}

}  // namespace vantor
