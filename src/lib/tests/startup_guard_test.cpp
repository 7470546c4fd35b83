/*
 * Checks how start-up work behaves when it fails and on which thread the application context is
 * built. Each failure case runs its start-up step in a child process, which must exit with status
 * 101 and print the expected text. The success test goes through the same context builder and
 * looks at the thread from inside the callback.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include "lib/startup_guard.h"

namespace vandrel {
namespace {

using testing::ExitedWithCode;

AppContext context_named(std::string name) {
  AppContext context;
  context.config.product_name = std::move(name);
  return context;
}

struct FailureCase {
  std::string name;
  std::function<void()> startup;
  std::string stderr_pattern;
};
// Lets GoogleTest print a failing case by name instead of dumping the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StartupFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, EndsWithStatus101AndOneLineOnStandardError) {
  // The threadsafe style runs the test binary afresh for the child instead of carrying on in a
  // bare fork, which matters because the start-up steps create threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(GetParam().startup(), ExitedWithCode(101), GetParam().stderr_pattern);
}

// A stack of 2^62 bytes cannot be mapped, so that case fails in thread creation itself, before its
// callback can run.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailure,
    testing::Values(
        FailureCase{"ContextBuildThrows",
                    [] { build_context_on_thread([]() -> AppContext { throw std::bad_alloc(); }); },
                    "generated application context panicked during creation"},
        FailureCase{"ContextThreadCannotStart",
                    [] { build_context_on_thread([] { return AppContext{}; }, std::size_t{1} << 62); },
                    "unable to create thread with 8MiB stack: "},
        FailureCase{"ApplicationBuildFails",
                    [] {
                      or_panic("error while running the application",
                               []() -> int { throw std::runtime_error("cannot open the display"); });
                    },
                    "error while running the application: cannot open the display"},
        FailureCase{"InvokeKeyUnavailable",
                    [] {
                      // what() of a system_error appends the error's own text after "random
                      // source"; the pattern is searched for within the output, so it can stop
                      // before that part.
                      or_panic("failed to draw the invoke key", []() -> int {
                        throw std::system_error(ENOSYS, std::generic_category(), "random source");
                      });
                    },
                    "failed to draw the invoke key: random source"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(ContextThread, BuildsOnANamedThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  char name[32] = {};
  AppContext context = build_context_on_thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), name, sizeof name);
    return context_named("built");
  });
  EXPECT_EQ(context.config.product_name, "built");
  // 8 << 20 is 8388608 bytes; a larger stack also passes.
  EXPECT_GE(stack, std::size_t{8} << 20);
  // The name has 15 characters, the most Linux keeps for a thread besides the terminating zero.
  EXPECT_STREQ(name, "vandrel-context");
}

}  // namespace
}  // namespace vandrel
