// Session: library revision, connect, disconnect and the application settings.
#include <algorithm>
#include <array>

#include "analysis/bathtub_shape.h"
#include "board/board.h"
#include "model/eeprom_map.h"
#include "model/models.h"
#include "platform/numbers.h"

namespace vantor::board {
namespace {

constexpr const char* kRevisionKeyword = "$Revision: 6348 $";

// NRZ models step a unit interval in platform::kPhaseStepsPerUnitInterval steps; PAM4 models
// step a fixed 1.5625 ps.
constexpr double kPam4TimeStepPs = 1.5625;

}  // namespace

double Vantor_API::GetAPIRev() {
  double n = 0;
  for (const char* c = kRevisionKeyword; *c != '\0'; ++c)
    if (*c >= '0' && *c <= '9') n = 10 * n + (*c - '0');
  return n;
}

std::uint32_t Vantor_API::Connect(std::string address) {
  ipAddress = std::move(address);
  if (!hwLayer.ConnectSocket(ipAddress.c_str(), transport::kBoardPort)) return 0;

  // A peer that accepts but does not answer the model read (time-out or closed connection) is
  // no board: the socket is closed and the board object stays as it was, as after a refused
  // connection. The calibration defaults are loaded only once the board has answered; they
  // depend on nothing the model read sets.
  const std::int32_t earlierModel = boardModel;
  const std::int32_t earlierChannelCount = channelCount;
  const auto earlierMap = std::to_array(channelMap);
  ReadBoardID();
  if (hwLayer.Link() != transport::HwLayer::LinkState::kOpen) {
    boardModel = earlierModel;
    channelCount = earlierChannelCount;
    std::copy(earlierMap.begin(), earlierMap.end(), std::begin(channelMap));
    hwLayer.CloseSocket();
    return 0;
  }

  // A peer that answers is taken at its word, as long as the connection stays open.
  calibration.LoadDefaults();
  LoadCalibrationValue();  // sees the revision fields of an earlier connection
  RunRevisionCheckOfModel();

  const bool pam4 = model::IsPam4Model(boardModel);
  for (int ch = 0; ch < channelCount; ++ch) {
    Monitor(ch, model::kStatusLineRate, &channelLineRate[ch]);
    // A rate of 0 gives an infinite step, as the division does.
    timeStep[ch] = pam4 ? kPam4TimeStepPs
                        : platform::kPicosecondsPerUnitIntervalGbps /
                              (platform::kPhaseStepsPerUnitInterval * channelLineRate[ch]);
  }
  for (int ch = 0; ch < channelCount; ++ch) {
    eyeValid[ch] = 0;
    std::fill(std::begin(bathtubBer[ch]), std::end(bathtubBer[ch]), 0.0);
    bathtubVerdict[ch] = analysis::kBathtubUnjudged;  // the cleared curve is judged where used
  }
  // A board that closed the connection or fell silent during the set-up leaves a link on which
  // every later call fails: that is no connected board. What the board object learnt stays; the
  // socket is closed, as after a board that did not answer the model read.
  if (hwLayer.Link() != transport::HwLayer::LinkState::kOpen) {
    hwLayer.CloseSocket();
    return 0;
  }
  return 1;
}

int Vantor_API::Disconnect() { return hwLayer.CloseSocket() ? 1 : 0; }

int Vantor_API::ConfigureApplication(std::string clockFolderText, std::string csvFolderText,
                                     std::string eyeFolderText, int saveCsv, int saveEye) {
  // The folders are prefixes of file names: no separator is added.
  clockFolder = std::move(clockFolderText);
  csvFolder = std::move(csvFolderText);
  eyeFolder = std::move(eyeFolderText);
  saveCsvFiles = saveCsv != 0;
  saveEyeFiles = saveEye != 0;
  return 1;
}

}  // namespace vantor::board
