#pragma once
// The toolkit on Qt 6 Widgets, X11 (xcb).

#include <QImage>
#include <QPixmap>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "toolkit/toolkit.h"

namespace toolkit::qt {

class PlatformUnload;

// Before the QApplication: X11 even on a Wayland session (a Wayland client cannot place its
// own windows) and no high-DPI scaling by Qt: the program scales by whole numbers itself, in
// device pixels, after keeping the scale factors the user gave Qt.
void PrepareEnvironment();

// The program's arguments after its own name, joined with spaces.
std::string CommandLineOf(int argc, const char* const* argv);


class QtToolkit final : public Toolkit {
 public:
  // Needs the QApplication.
  // icon: the program's icon, shown by the dialog and the message box.
  QtToolkit(std::string commandLine, QImage icon);
  ~QtToolkit() override;

  std::string CommandLine() override { return commandLine_; }
  std::string ProgramFolder() override;

  std::unique_ptr<BoneWindow> CreateBoneWindow(const BoneWindowDesign& design,
                                               BoneWindowEvents& events) override;
  std::unique_ptr<Region> CreateRegion(model::OutlineBlock block) override;

  std::optional<std::size_t> PopupMenu(BoneWindow& owner, std::span<const MenuItem> items) override;
  void ShowModalDialog(const DialogLayout& layout) override;
  void ShowMessage(std::string_view text, std::string_view caption) override;

  void DoEvents() override;
  void Sleep(unsigned milliseconds) override;

  TwipsRect PrimaryScreen() override;
  std::vector<TwipsRect> Screens() override;

  void SetScale(int scale) override { fixedScale_ = scale; }

  void SetPlatformUnloadHandler(std::function<void()> handler) override;

  [[noreturn]] void EndProgram() override;

  // The bones' scale: the fixed one, or the primary screen's desktop scale rounded. One scale
  // for all bones and screens, so that their twips agree across screens.
  int Scale() const;

 private:
  std::string commandLine_;
  QImage icon_;
  QPixmap iconPixmap_;  // made when the dialog first needs it
  std::unique_ptr<PlatformUnload> unload_;
  int fixedScale_ = 0;
};

}  // namespace toolkit::qt
