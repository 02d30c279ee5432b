// vantor-boardsim: a simulated board on a TCP port, for host programs and tests.
//
//   vantor-boardsim [--address 127.0.0.1] [--port 6653] [--model 5283] [--eeprom FILE]
//                   [--log-limit N]
//
// The board keeps the latest N requests in its log (default 1024; nobody reads the log of a
// stand-alone board, so it stays small).
//
// Runs until SIGINT or SIGTERM.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <pthread.h>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "transport/packets.h"

namespace {

constexpr unsigned long kStandaloneLogLimit = 1024;
constexpr unsigned long kMaxLogLimit = 100000000;

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--address A.B.C.D] [--port N] [--model N] [--eeprom FILE]"
               " [--log-limit N]\n"
               "known models:",
               program);
  for (const auto& p : vantor::boardsim::Profiles()) std::fprintf(stderr, " %u", p.model);
  std::fprintf(stderr, "\n");
  return 2;
}

bool ParseNumber(const char* text, unsigned long max, unsigned long* out) {
  char* end = nullptr;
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
