// core/main.cpp: the pilot command.
#include "core/driver.h"

int main(int argc, char** argv) { return run_pilot(argc, argv); }
