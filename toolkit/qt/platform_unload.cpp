/*
 * Turns end signals, the session's end and the application's quit into a call of the handler, or
 * of the fallback while none is set. A signal only puts a byte into a process-wide pipe; the
 * notifier then empties the pipe and calls Run, which needs a running event loop.
 */
#include "toolkit/qt/platform_unload.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cerrno>

namespace toolkit::qt {

namespace {

int gSignalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int) {
  // The signal may land between a failed call and the interrupted code's look at errno, so the
  // write must not change it.
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing more is needed.
  [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

PlatformUnload::PlatformUnload(std::function<void()> fallback)
    : fallback_(std::move(fallback)), context_(std::make_unique<QObject>()) {
  if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gSignalPipe[0] = gSignalPipe[1] = -1;
  }
  if (gSignalPipe[0] >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, context_.get(), [this] {
      char buffer[64];
      // Reads until the non-blocking pipe is empty, so signals that arrived together cause one
      // Run.
      while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
      }
      Run();
    });
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
  }
#if QT_CONFIG(sessionmanager)
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, context_.get(),
                   [this](QSessionManager&) { Run(); });
#endif
  QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, context_.get(), [this] { Run(); });
}

PlatformUnload::~PlatformUnload() {
  // Default handling comes back before the members are destroyed; a later signal then ends the
  // process instead of writing to a pipe that has no notifier.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void PlatformUnload::Run() {
  if (running_) return;  // the shutdown is already under way
  running_ = true;
  if (handler_) {
    handler_();
  } else if (fallback_) {
    fallback_();
  }
  running_ = false;
}

}  // namespace toolkit::qt
