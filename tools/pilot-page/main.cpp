// tools/pilot-page/main.cpp: the pilot-page command: makes a lesson into one HTML file for
// learners, or into a SCORM 1.2 package for a learning platform (src/page/command.h), with
// the learner page built with the browser module held in the program (page_template.h).
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/output.h"
#include "page/command.h"
#include "page_template.h"
#include "sys/clock.h"
#include "sys/fd_output.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pilot::fd_output out(STDOUT_FILENO);
    pilot::fd_output err(STDERR_FILENO);
    return pilot::page::run_pilot_page(args, pilot::page::learner_page_template(),
                                       pilot::clock_now(), out, err);
  } catch (const std::bad_alloc&) {
    std::fputs("pilot-page: out of memory\n", stderr);
    return pilot::page::PAGE_TROUBLE;
  }
}
