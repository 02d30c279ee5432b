/* A host program in C99 that uses the installed library as a user's program would:
 *
 *   vantor_consumer [address]
 *
 * prints the library revision and, given the address of a board (the simulated one), connects
 * to it and prints its model number. Exit status 0 when every call succeeded. */
#include <stdio.h>

#include <vantor_api.h>

int main(int argc, char** argv) {
  const uint8_t board = 0;
  const double revision = APIGetAPIRev();
  printf("library revision: %.0f\n", revision);
  if (!(revision > 0)) return 1;
  if (argc < 2) return 0;
  if (APIConnect(board, argv[1]) != 1) {
    printf("no board answered at %s\n", argv[1]);
    return 1;
  }
  const uint32_t model = APIReadBoardID(board);
  printf("model number of the board at %s: %u\n", argv[1], (unsigned)model);
  APIDisconnect(board);
  return model != 0 ? 0 : 1;
}
