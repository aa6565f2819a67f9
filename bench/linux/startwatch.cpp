// Starts a program and prints how long it took until N of its top-level windows were mapped,
// watched as MapNotify events on the root window (no polling), and the CPU time spent on it by
// then: the program's threads and the servers' share, the X server's (when
// OSSIO_VIRTUAL_DISPLAY_PID names it) and that of the processes STARTWATCH_SERVER_PIDS lists
// (Wine's server and its own programs, say). The CPU time is what a busy machine changes least:
// waiting for the CPU is not in it. Leaves the program running.
//   startwatch N PROGRAM [ARGUMENT...]
// prints "PID MILLISECONDS CPU-MILLISECONDS SERVERS-CPU-MILLISECONDS" (the third includes the
// fourth).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Nanoseconds the process's live threads have run on a CPU (the first field of each thread's
// schedstat), or 0 for no process.
unsigned long long CpuNanoseconds(long pid) {
  if (pid <= 0) return 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return 0;
  unsigned long long total = 0;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    if (std::FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
      unsigned long long ran = 0;
      if (std::fscanf(f, "%llu", &ran) == 1) total += ran;
      std::fclose(f);
    }
  }
  closedir(folder);
  return total;
}

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  auto* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// _NET_WM_PID of the window, or 0.
uint32_t WindowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom) {
  auto* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  uint32_t pid = 0;
  if (reply && xcb_get_property_value_length(reply) == 4) {
    pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startwatch N PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int wanted = std::atoi(argv[1]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "startwatch: no display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t pidAtom = Intern(c, "_NET_WM_PID");
  std::vector<long> servers;
  if (const char* display = std::getenv("OSSIO_VIRTUAL_DISPLAY_PID")) {
    servers.push_back(std::atol(display));
  }
  if (const char* listed = std::getenv("STARTWATCH_SERVER_PIDS")) {
    std::istringstream pids(listed);
    for (long pid = 0; pids >> pid;) servers.push_back(pid);
  }
  const auto serversCpu = [&servers] {
    unsigned long long total = 0;
    for (const long pid : servers) total += CpuNanoseconds(pid);
    return total;
  };
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // all handled
  const unsigned long long serversBefore = serversCpu();

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The program's output is not the watcher's: whoever reads the figures gets them at once.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    execv(argv[2], argv + 2);
    std::perror("startwatch: exec");
    _exit(127);
  }
  std::set<xcb_window_t> mapped;
  while (static_cast<int>(mapped.size()) < wanted) {
    xcb_generic_event_t* event = xcb_wait_for_event(c);
    if (event == nullptr) return 1;
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      // Run without a window manager: the program's windows are the root's children.
      if (WindowPid(c, map->window, pidAtom) == static_cast<uint32_t>(child)) {
        mapped.insert(map->window);
      }
    }
    std::free(event);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const unsigned long long program = CpuNanoseconds(child);
  const unsigned long long server = serversCpu() - serversBefore;
  std::printf("%d %.1f %.2f %.2f\n", static_cast<int>(child), ms, (program + server) / 1e6,
              server / 1e6);
  xcb_disconnect(c);
  return 0;
}
