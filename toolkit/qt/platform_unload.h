#pragma once
// The platform's own ending of the program: the session ends, or the process gets SIGTERM,
// SIGINT or SIGHUP. Each runs the program's unload handler on the user-interface thread.
// Signals arrive through a self-pipe, so nothing runs inside the signal handler itself.

#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

namespace toolkit::qt {

class PlatformUnload {
 public:
  // fallback runs when no handler has been set yet.
  explicit PlatformUnload(std::function<void()> fallback);
  ~PlatformUnload();
  PlatformUnload(const PlatformUnload&) = delete;
  PlatformUnload& operator=(const PlatformUnload&) = delete;

  void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 private:
  void Run();

  std::function<void()> fallback_;
  std::function<void()> handler_;
  std::unique_ptr<QObject> context_;  // ends the connections with this object
  std::unique_ptr<QSocketNotifier> notifier_;
  bool running_ = false;
};

}  // namespace toolkit::qt
