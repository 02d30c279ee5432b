/* The public header compiles as C, and a C host can call the shared library through it. */
#include <stdio.h>

#include "vantor_api.h"

int main(void) {
  const double revision = APIGetAPIRev();
  uint16_t word = 0;
  /* No board is connected: the call fails cleanly. */
  const int32_t result = APIAccessBoardRegister(0, 0, 0, 0x14, &word);
  if (revision != 6348.0 || result != 0) {
    fprintf(stderr, "revision %f, register access %d\n", revision, (int)result);
    return 1;
  }
  return 0;
}
