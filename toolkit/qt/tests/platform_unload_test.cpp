/*
 * Raises real end signals and quits the application to check when PlatformUnload calls its handler
 * and when its fallback. The signal itself leads to no call; the handler or the fallback runs once
 * the event loop turns.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "toolkit/qt/platform_unload.h"

namespace toolkit::qt {
namespace {

TEST(PlatformUnload, AnEndSignalRunsTheHandlerOnTheEventLoopNotInTheSignalHandler) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // Counters and object are new for each signal, so a late call from one round cannot count in
    // the next.
    int handled = 0;
    int fallback = 0;
    PlatformUnload unload([&] { ++fallback; });
    unload.SetHandler([&] { ++handled; });
    ::raise(signal);
    EXPECT_EQ(handled, 0) << signal;  // only a wake-up so far
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 10000)) << signal;
    EXPECT_EQ(handled, 1) << signal;
    EXPECT_EQ(fallback, 0) << signal;
  }
}

TEST(PlatformUnload, WithoutAHandlerTheFallbackEndsTheProgram) {
  int fallback = 0;
  PlatformUnload unload([&] { ++fallback; });
  ::raise(SIGTERM);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fallback > 0; }, 10000));
}

TEST(PlatformUnload, TheApplicationQuittingRunsTheHandler) {
  int handled = 0;
  PlatformUnload unload([] {});
  unload.SetHandler([&] { ++handled; });
  // Queued, so that quit() runs inside the exec() below; called before it, it would have no loop
  // to end.
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace toolkit::qt
