// src/tester/exit_status.h: the exit statuses of pilot-test, which its command and the parts it
// runs (records, results) return.
#ifndef PILOT_TESTER_EXIT_STATUS_H
#define PILOT_TESTER_EXIT_STATUS_H

namespace pilot::tester {

constexpr int TEST_PASSED = 0;       // every scenario run passed
constexpr int TEST_FAILED = 1;       // at least one failed
constexpr int TEST_USAGE_ERROR = 2;  // a wrong command line, or a scenario file that cannot be
                                     // read, has a fault or cannot be rewritten

}  // namespace pilot::tester

#endif  // PILOT_TESTER_EXIT_STATUS_H
