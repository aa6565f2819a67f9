// How long start-up and Save positions take with large settings files. The program runs on
// the recording fake toolkit, so that what is measured is the program's own work with the
// file (no window system): Main from the first read to the last bone placed, and the Save
// positions command from the menu choice to the file replaced.
//   settings_file_bench FOLDER [RUNS]   FOLDER: an empty folder on the disk to measure
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "model/bone_catalogue.h"
#include "model/shift_jis.h"
#include "tests/fake/fake_toolkit.h"

namespace {

namespace fs = std::filesystem;

// The pose as Save positions writes it: every bone 15 twips further right and down.
std::string Pose() {
  std::string bytes;
  for (int slot = 0; slot < model::kBoneCount; ++slot) {
    const bool skull = slot + 1 == model::kSkull;
    bytes += "[" + model::ToShiftJis(model::BoneNames[static_cast<std::size_t>(slot)]).value() +
             "]\r\nX=" + std::to_string(skull ? 3000 : 15 * slot) +
             "\r\nY=" + std::to_string(skull ? 1500 : 15 * slot) + "\r\n";
  }
  return bytes;
}

// A settings file of about megabytes MB: a section of ordinary key lines, then the pose, so
// that every value the program looks for lies behind all of them.
void WriteSettings(const fs::path& file, std::size_t megabytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "; a settings file grown large\r\n[Notes]\r\n";
  std::size_t written = 0;
  char line[64];
  for (unsigned n = 0; written < megabytes * 1'000'000; ++n) {
    const int length = std::snprintf(line, sizeof line, "note%07u=remembered for later\r\n", n);
    out.write(line, length);
    written += static_cast<std::size_t>(length);
  }
  out << Pose();
}

double Seconds(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Run {
  fake::FakeToolkit toolkit;
  std::optional<app::Program> program;
};

// A start in setup mode; the seconds Main took, and whether the pose stands as stored.
double TimeStart(const fs::path& folder, Run& run, bool& assembled) {
  run.program.reset();
  run.toolkit = fake::FakeToolkit{};
  run.toolkit.programFolder = folder;
  run.toolkit.commandLine = "setup";
  run.program.emplace(run.toolkit);
  const double seconds = Seconds([&] { run.program->Start(); });
  assembled = run.toolkit.Window(20).left == 3000 && run.toolkit.Window(5).left == 3060;
  return seconds;
}

// The user moves bone 1 a little and saves: one value differs, the whole file is replaced.
double TimeSavePositions(Run& run) {
  fake::FakeWindow& bone = run.toolkit.Window(1);
  bone.Move(bone.left + 15, bone.top);
  run.toolkit.onPopupMenu = fake::Choose("位置情報取得");
  return Seconds([&] { run.toolkit.Window(2).Press(toolkit::kRightButton); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: settings_file_bench FOLDER [RUNS]\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const fs::path file = folder / (std::string(model::IniName()) + ".ini");

  std::printf("%-34s %14s %18s  %s\n", "settings file", "start-up, ms", "Save positions, ms",
              "pose read");
  for (const std::size_t megabytes : {std::size_t{0}, std::size_t{50}, std::size_t{300}}) {
    WriteSettings(file, megabytes);
    const std::uintmax_t size = fs::file_size(file);
    std::vector<double> starts, saves;
    bool assembled = false;
    Run run;
    for (int i = 0; i < runs; ++i) {
      starts.push_back(TimeStart(folder, run, assembled));
      saves.push_back(TimeSavePositions(run));
    }
    char label[64];
    if (megabytes == 0) {
      std::snprintf(label, sizeof label, "the pose alone, %ju bytes", size);
    } else {
      std::snprintf(label, sizeof label, "%.1f MB%s", static_cast<double>(size) / 1e6,
                    size > (std::uintmax_t{256} << 20) ? ", over the limit" : "");
    }
    std::printf("%-34s %14.2f %18.2f  %s\n", label, Median(starts) * 1e3, Median(saves) * 1e3,
                assembled ? "yes" : "no");
  }
  std::printf("(median of %d runs; the pose stands behind all other lines of the file; a file\n"
              " over 256 MiB reads as no file and is not rewritten)\n",
              runs);
  fs::remove(file);
  return 0;
}
