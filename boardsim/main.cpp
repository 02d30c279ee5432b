// vantor-boardsim: a simulated board on a TCP port, for host programs and tests.
//
//   vantor-boardsim [--address 127.0.0.1] [--port 6653] [--model 5283] [--eeprom FILE]
//                   [--signal-model] [--noise-seed N] [--cached-line-rate GBPS]
//                   [--log-limit N]
//
// The board keeps the latest N requests in its log, and as many pairs of each synthesiser
// stream (default 1024; nobody reads the log of a stand-alone board, so it stays small).
//
// --signal-model makes the error detector see a signal with known jitter and noise (lock,
// counters and bathtub, histogram and vertical captures answer from it); --noise-seed N draws
// its counts with seeded noise; --cached-line-rate stores a line rate in every channel's slot of
// the settings cache, as a board that was set up before (Connect reads it back).
// Runs until SIGINT or SIGTERM.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "transport/packets.h"

namespace {

constexpr unsigned long kStandaloneLogLimit = 1024;
constexpr unsigned long kMaxLogLimit = 100000000;

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--address A.B.C.D] [--port N] [--model N] [--eeprom FILE]\n"
               "          [--signal-model] [--noise-seed N] [--cached-line-rate GBPS]\n"
               "          [--log-limit N]\n"
               "known models:",
               program);
  for (const auto& p : vantor::boardsim::Profiles()) std::fprintf(stderr, " %u", p.model);
  std::fprintf(stderr, "\n");
  return 2;
}

// Accepts a whole decimal number up to max and leaves *out alone on failure. An empty text fails
// on end == text, "80x" on the character left over, and "-1" wraps to ULONG_MAX and fails the max
// test.
bool ParseNumber(const char* text, unsigned long max, unsigned long* out) {
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it, so an older error would otherwise look
  // like one.
  errno = 0;
  unsigned long v = std::strtoul(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v > max) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  unsigned long port = vantor::transport::kBoardPort;
  unsigned long model = 5283;
  std::string eepromFile;
  bool signalModel = false;
  unsigned long noiseSeed = 0;
  double cachedLineRate = 0;
  unsigned long logLimit = kStandaloneLogLimit;

  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--address") == 0 && hasValue) {
      address = argv[++i];
    } else if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], 65535, &port)) return Usage(argv[0]);
    } else if (std::strcmp(argv[i], "--model") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], 65535, &model)) return Usage(argv[0]);
    } else if (std::strcmp(argv[i], "--eeprom") == 0 && hasValue) {
      eepromFile = argv[++i];
    } else if (std::strcmp(argv[i], "--signal-model") == 0) {
      signalModel = true;
    } else if (std::strcmp(argv[i], "--cached-line-rate") == 0 && hasValue) {
      char* end = nullptr;
      cachedLineRate = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(cachedLineRate > 0 && cachedLineRate < 1000))
        return Usage(argv[0]);
    } else if (std::strcmp(argv[i], "--noise-seed") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], 0xFFFFFFFFul, &noiseSeed)) return Usage(argv[0]);
    } else if (std::strcmp(argv[i], "--log-limit") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], kMaxLogLimit, &logLimit)) return Usage(argv[0]);
    } else {
      return Usage(argv[0]);
    }
  }
  if (vantor::boardsim::FindProfile(static_cast<std::uint16_t>(model)) == nullptr)
    std::fprintf(stderr, "note: model %lu has no profile; only its model register is set\n", model);

  vantor::boardsim::SimBoard board(static_cast<std::uint16_t>(model));
  board.SetLogLimit(logLimit);
  if (!eepromFile.empty() && !board.AttachEepromFile(eepromFile)) {
    std::fprintf(stderr, "cannot open EEPROM file %s\n", eepromFile.c_str());
    return 1;
  }
  if (cachedLineRate > 0) {
    std::uint8_t bytes[sizeof cachedLineRate];
    std::memcpy(bytes, &cachedLineRate, sizeof bytes);
    for (int block = 0; block < vantor::boardsim::kSignalBlocks; ++block) {
      const std::uint32_t at =
          vantor::boardsim::CachedLineRateAddress(static_cast<std::uint16_t>(model), block);
      for (std::size_t k = 0; k < sizeof bytes; ++k) board.SetEepromByte(at + k, bytes[k]);
    }
  }
  if (signalModel) {
    vantor::boardsim::SignalModelSettings settings;
    settings.noiseSeed = noiseSeed;
    board.EnableSignalModel(settings);
  }
  // The serving threads inherit a mask with the stop signals blocked; main waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  vantor::boardsim::SimServer server(board, address, static_cast<std::uint16_t>(port));
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "cannot listen on %s:%lu: %s\n", address.c_str(), port, error.c_str());
    return 1;
  }

  std::printf("simulated board %lu listening on %s:%lu\n", model, address.c_str(), port);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  std::printf("simulated board stopped\n");
  return 0;
}
