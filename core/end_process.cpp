// core/end_process.cpp: how the pilot command ends.
#include <cstdlib>

#include "core/driver.h"

void end_process(int status) { std::_Exit(status); }
