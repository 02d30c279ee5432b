// The simulated board's register map under a short name, for the tests that look at the
// board's registers: they name them as the board decodes them, not as the library does, so a
// register the library moves shows up as a failure.
#pragma once

#include "boardsim/register_map.h"

namespace regs = vantor::boardsim::regs;
