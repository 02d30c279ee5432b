// A simulated board serving on a loopback address of its own, so that test programs run in
// parallel without meeting each other's boards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "boardsim/sim_board.h"
#include "boardsim/sim_server.h"
#include "transport/packets.h"

namespace vantor::testsupport {

class SimulatedBoard {
 public:
  // Starts a board of `model`; with `eepromFile` its EEPROM persists across Restart().
  explicit SimulatedBoard(std::uint16_t model = 5283, std::string eepromFile = "",
                          std::uint16_t port = transport::kBoardPort);
  ~SimulatedBoard();

  boardsim::SimBoard& board() { return *board_; }
  boardsim::SimServer& server() { return *server_; }
  const std::string& address() const { return address_; }
  std::uint16_t port() const { return port_; }
  // Connections the board still holds open, once the count has settled (waits up to 2 s for
  // closes by the host to reach the board).
  int SettledConnections(int expected);

  // Lets the board's error detector see the signal of its signal model (kept across Restart()).
  void EnableSignalModel(const boardsim::SignalModelSettings& settings = {});
  boardsim::SignalModel& Model() { return *board_->Model(); }

  // Power cycle: the board goes away and comes back on the same address with fresh registers;
  // only the EEPROM file keeps its content.
  void Restart();
  void Stop();

 private:
  void StartOn(const std::string& address);

  std::uint16_t model_;
  std::string eepromFile_;
  std::uint16_t port_;
  std::string address_;
  std::unique_ptr<boardsim::SimBoard> board_;
  std::unique_ptr<boardsim::SimServer> server_;
  std::optional<boardsim::SignalModelSettings> signalModel_;
};

// A loopback address (127.x.y.z) derived from the running test's name.
std::string TestLoopbackAddress(int attempt = 0);

// A path for a scratch file named after the running test.
std::string TestScratchPath(const std::string& suffix);

}  // namespace vantor::testsupport
