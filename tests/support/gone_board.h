// A board that is gone, in the three ways a host meets one: never connected, closed by the
// board part-way, and after Disconnect. Where a reply was received, the last one carries a
// known word, so that a reader that hands back an earlier reply's bytes shows it.
#pragma once

#include <cstdint>

#include "board/board_fixture.h"
#include "support/board_registers.h"

namespace vantor::testsupport {

enum class GoneBoard { kNeverConnected, kClosedAfterOneReply, kDisconnected };

struct GoneCase {
  const char* name;
  GoneBoard how;
  std::uint16_t staleWord;  // the word of the last reply received (none when never connected)
};

// Nonzero and not 1 (an active-low pin reads "set"), and 0 (an active-low pin reads "clear").
inline constexpr GoneCase kGoneBoards[] = {
    {"never connected", GoneBoard::kNeverConnected, 0},
    {"closed by the board after a reply of 0x00FF", GoneBoard::kClosedAfterOneReply, 0x00FF},
    {"closed by the board after a reply of 0", GoneBoard::kClosedAfterOneReply, 0},
    {"after Disconnect, last reply 0x00FF", GoneBoard::kDisconnected, 0x00FF},
    {"after Disconnect, last reply 0", GoneBoard::kDisconnected, 0},
};

class GoneBoardTest : public BoardTest {
 protected:
  // kBoard as the case leaves it, on a simulated board of `model`, with the log forgotten.
  void MakeGone(const GoneCase& c, std::uint16_t model) {
    ResetBoardObject(Board());
    StartBoard(model);
    if (c.how != GoneBoard::kNeverConnected) {
      ASSERT_TRUE(ConnectBoard());
      // The last reply the transport receives is a firmware-revision read of the stale word.
      Sim().SetRegister(0, regs::RegFirmwareRevision, c.staleWord);
      if (c.how == GoneBoard::kClosedAfterOneReply) Sim().SetFaults({.closeAfter = 1});
      std::uint16_t word = 0;
      ASSERT_EQ(APIAccessBoardRegister(kBoard, 0, 0, regs::RegFirmwareRevision, &word), 1);
      ASSERT_EQ(word, c.staleWord);
      if (c.how == GoneBoard::kDisconnected) {
        ASSERT_EQ(APIDisconnect(kBoard), 1);
      }
    }
    Forget();
  }
};

}  // namespace vantor::testsupport
