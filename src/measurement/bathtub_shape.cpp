// The shape test and cleaning of the stored bathtubs, on the channel's row.
#include "analysis/bathtub_shape.h"
#include "board/board.h"
#include "board/board_access.h"
#include "measurement/board_members.h"

namespace vantor {
using namespace measurement;  // this file's own names in the board members below

int board::Vantor_API::IsBathtubUsable(bool vertical, int channel, int n) {
  if (!IsHostChannel(channel)) return 0;
  return vertical
             ? analysis::IsBathtubUsable(vBathtubBer[channel], vBathtubX[channel],
                                         kVerticalBathtubPoints, n)
             : analysis::IsBathtubUsable(bathtubBer[channel], bathtubX[channel], kBathtubPoints, n);
}

void board::Vantor_API::CleanBathtub(int channel, int n) {
  if (!IsHostChannel(channel)) return;
  bathtubVerdict[channel] = analysis::kBathtubUnjudged;  // the row changes under the verdict
  analysis::CleanBathtub(bathtubBer[channel], bathtubX[channel], kBathtubPoints, n);
}

}  // namespace vantor
