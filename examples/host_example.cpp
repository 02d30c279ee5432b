// Example host program: opens the transport to a board and reads its model register.
//
//   vantor_example [address]      (default 127.0.0.1)
#include <cstdio>

#include "board/registers.h"
#include "transport/hw_layer.h"

int main(int argc, char** argv) {
  const char* address = argc > 1 ? argv[1] : "127.0.0.1";
  vantor::transport::HwLayer hw;
  if (!hw.ConnectSocket(address, vantor::transport::kBoardPort)) {
    std::fprintf(stderr, "cannot connect to the board at %s\n", address);
    return 1;
  }
  std::uint16_t model = 0;
  const bool ok = hw.AccessRegister(0, 0, vantor::board::RegBoardId, &model);
  hw.CloseSocket();
  if (!ok) {
    std::fprintf(stderr, "the board at %s did not answer\n", address);
    return 1;
  }
  std::printf("board at %s: model %u\n", address, model);
  return 0;
}
