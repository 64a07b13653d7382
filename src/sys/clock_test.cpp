// The clock a test sets, and the system's when the setting is not a time.
#include "sys/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace pilot {
namespace {

// Sets PILOT_CLOCK for one scope, and puts back what was there.
class clock_setting {
 public:
  explicit clock_setting(const char* value) {
    if (const char* was = std::getenv(CLOCK_VARIABLE)) was_ = was;
    if (value) {
      setenv(CLOCK_VARIABLE, value, 1);
    } else {
      unsetenv(CLOCK_VARIABLE);
    }
  }
  ~clock_setting() {
    if (was_) {
      setenv(CLOCK_VARIABLE, was_->c_str(), 1);
    } else {
      unsetenv(CLOCK_VARIABLE);
    }
  }

 private:
  std::optional<std::string> was_;
};

TEST(Clock, TheSettingWhenItIsAWholeNumberOfSeconds) {
  struct {
    const char* value;
    std::time_t now;
  } set[] = {{"0", 0}, {"1898831167", 1898831167}};
  for (const auto& c : set) {
    clock_setting s(c.value);
    EXPECT_EQ(c.now, clock_now()) << c.value;
  }
}

TEST(Clock, TheSystemsOtherwise) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "-1", "12x", " 12", "1e9"}) {
    clock_setting s(value);
    std::time_t before = std::time(nullptr);
    std::time_t now = clock_now();
    EXPECT_LE(before, now) << (value ? value : "(unset)");
    EXPECT_LE(now, std::time(nullptr)) << (value ? value : "(unset)");
  }
}

}  // namespace
}  // namespace pilot
