/*
 * Runs a simulated board and its server on a loopback address picked from the running test's name.
 * The constructor tries addresses until the server starts and keeps that one; Restart rebuilds
 * board and server on it from the remembered model, EEPROM file, port and signal settings. The
 * server works on the board object it is given, so Stop ends the server before Restart replaces
 * the board.
 */
#include "support/sim_fixture.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace vantor::testsupport {
namespace {

std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return "no-test";
  return std::string(info->test_suite_name()) + "." + info->name();
}

constexpr int kAddressAttempts = 64;

}  // namespace

std::string TestLoopbackAddress(int attempt) {
  // Spread tests over 127.1.0.1 - 127.254.255.254; a clash is resolved by the next attempt.
  const std::size_t h = std::hash<std::string>{}(CurrentTestName()) + 7919u * attempt;
  const unsigned a = 1 + (h % 254);
  const unsigned b = (h >> 8) % 256;
  const unsigned c = 1 + ((h >> 16) % 254);
  return "127." + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

std::string TestScratchPath(const std::string& suffix) {
  std::string name = CurrentTestName();
  // Parameterised tests have '/' in their names, which would otherwise name a directory; the
  // process id in the path keeps parallel runs of one test apart.
  for (char& ch : name)
    if (ch == '/' || ch == '.') ch = '_';
  return ::testing::TempDir() + "vantor_" + std::to_string(::getpid()) + "_" + name + suffix;
}

SimulatedBoard::SimulatedBoard(std::uint16_t model, std::string eepromFile, std::uint16_t port)
    : model_(model), eepromFile_(std::move(eepromFile)), port_(port) {
  for (int attempt = 0; attempt < kAddressAttempts; ++attempt) {
    const std::string address = TestLoopbackAddress(attempt);
    board_ = std::make_unique<boardsim::SimBoard>(model_);
    if (!eepromFile_.empty() && !board_->AttachEepromFile(eepromFile_))
      throw std::runtime_error("cannot open EEPROM file " + eepromFile_);
    server_ = std::make_unique<boardsim::SimServer>(*board_, address, port_);
    if (server_->Start()) {
      address_ = address;
      return;
    }
  }
  throw std::runtime_error("no free loopback address for the simulated board");
}

SimulatedBoard::~SimulatedBoard() { Stop(); }

// Returns the last count even when it never reached `expected`, so the caller still has to compare
// it. After Stop there is no server and the count is 0.
int SimulatedBoard::SettledConnections(int expected) {
  int open = server_ ? server_->connectionsOpen() : 0;
  for (int k = 0; k < 200 && open != expected; ++k) {
    ::usleep(10000);
    open = server_ ? server_->connectionsOpen() : 0;
  }
  return open;
}

void SimulatedBoard::Stop() {
  if (server_) server_->Stop();
  server_.reset();
}

void SimulatedBoard::EnableSignalModel(const boardsim::SignalModelSettings& settings) {
  signalModel_ = settings;
  board_->EnableSignalModel(settings);
}

void SimulatedBoard::Restart() {
  Stop();
  board_ = std::make_unique<boardsim::SimBoard>(model_);
  if (!eepromFile_.empty()) board_->AttachEepromFile(eepromFile_);
  if (signalModel_) board_->EnableSignalModel(*signalModel_);
  server_ = std::make_unique<boardsim::SimServer>(*board_, address_, port_);
  std::string error;
  if (!server_->Start(&error)) throw std::runtime_error("restart failed: " + error);
}

}  // namespace vantor::testsupport
