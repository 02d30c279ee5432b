// The shape test and cleaning of the stored bathtubs, on the channel's row.
#include "analysis/bathtub_shape.h"
#include "board/board_access.h"
#include "board/vantor_api.h"

namespace vantor::board {

int Vantor_API::IsBathtubUsable(bool vertical, int channel, int n) {
  if (!IsHostChannel(channel)) return 0;
  return vertical ? analysis::IsBathtubUsable(vBathtubBer[channel], vBathtubX[channel],
                                              kVerticalBathtubPoints, n)
                  : analysis::IsBathtubUsable(bathtubBer[channel], bathtubX[channel],
                                              kBathtubPoints, n);
}

void Vantor_API::CleanBathtub(int channel, int n) {
  if (!IsHostChannel(channel)) return;
  bathtubVerdict[channel] = analysis::kBathtubUnjudged;  // the row changes under the verdict
  analysis::CleanBathtub(bathtubBer[channel], bathtubX[channel], kBathtubPoints, n);
}

}  // namespace vantor::board
