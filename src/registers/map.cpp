// Compiles the register map, and with it its checks, once in every build of the library.
#include "registers/map.h"
