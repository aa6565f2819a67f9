#include "toolkit/qt/qt_toolkit.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "toolkit/qt/bone_window.h"
#include "toolkit/qt/desktop_scale.h"
#include "toolkit/qt/menu_keyboard.h"
#include "toolkit/qt/platform_unload.h"
#include "toolkit/twips.h"
#include "toolkit/qt/version_dialog.h"
#include "toolkit/qt/x11.h"

namespace toolkit::qt {

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TwipsRect TwipsOf(const QRect& pixels, int scale) {
  return {ToTwips(pixels.x(), scale), ToTwips(pixels.y(), scale), ToTwips(pixels.width(), scale),
          ToTwips(pixels.height(), scale)};
}

// The desktop's scale for the dialog and the menu: the primary screen's, unrounded.
double DesktopScaleOfPrimary() { return DesktopScale(QGuiApplication::primaryScreen()); }

// What the user's own factors add to the fonts, which Qt already sizes at the logical DPI.
double FontFactor() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || screen->logicalDotsPerInch() <= 0) return 1.0;
  return DesktopScaleOfPrimary() * kBaseDpi / screen->logicalDotsPerInch();
}

}  // namespace

void PrepareEnvironment() {
  KeepUserScaleFactors();
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  ::unsetenv("QT_SCALE_FACTOR");
  ::unsetenv("QT_SCREEN_SCALE_FACTORS");
}

std::string CommandLineOf(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

QtToolkit::QtToolkit(std::string commandLine, QImage icon)
    : commandLine_(std::move(commandLine)), icon_(std::move(icon)) {
  // The bones are tool windows and the dialog comes and goes: only EndProgram ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  unload_ = std::make_unique<PlatformUnload>([this] { EndProgram(); });
  WatchDesktop(&RestackBones);
}

QtToolkit::~QtToolkit() = default;

std::string QtToolkit::ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error).native();
  return program.parent_path().native();
}

std::unique_ptr<BoneWindow> QtToolkit::CreateBoneWindow(const BoneWindowDesign& design,
                                                        BoneWindowEvents& events) {
  return std::make_unique<QtBoneWindow>(design, events, Scale());
}

std::unique_ptr<Region> QtToolkit::CreateRegion(model::OutlineBlock block) {
  return RegionFromBlock(block);
}

std::optional<std::size_t> QtToolkit::PopupMenu(BoneWindow&, std::span<const MenuItem> items) {
  QMenu menu;
  menu.setSeparatorsCollapsible(false);  // the rows are exactly the visible items
  if (const double factor = FontFactor(); factor != 1.0) {
    QFont font = menu.font();
    font.setPointSizeF(font.pointSizeF() * factor);
    menu.setFont(font);
  }
  std::vector<std::pair<QAction*, std::size_t>> commands;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].visible) continue;
    if (items[i].caption == "-") {
      menu.addSeparator();
    } else {
      commands.emplace_back(menu.addAction(Utf8(items[i].caption)), i);
    }
  }
  QAction* chosen = nullptr;
  {
    const MenuKeyboard keyboard(menu);
    chosen = menu.exec(QCursor::pos());
  }
  for (const auto& [action, index] : commands) {
    if (action == chosen) return index;
  }
  return std::nullopt;
}

void QtToolkit::ShowModalDialog(const DialogLayout& layout) {
  // Made when first needed: the bones show no icon.
  if (iconPixmap_.isNull() && !icon_.isNull()) iconPixmap_ = QPixmap::fromImage(icon_);
  VersionDialog dialog(layout, iconPixmap_, qRound(kBaseDpi * DesktopScaleOfPrimary()),
                       FontFactor());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                area.y() + (area.height() - dialog.height()) / 2);
  }
  // The dialog takes the keyboard while it is open (it has a button); then the window the user
  // was typing in has it again.
  const unsigned long focused = FocusedWindow();
  dialog.exec();
  GiveFocusBack(focused);
  // Some desktops raise the window that gets the keyboard back over the bones.
  RestackBones();
}

void QtToolkit::ShowMessage(std::string_view text, std::string_view caption) {
  QMessageBox box;
  box.setIcon(QMessageBox::NoIcon);
  if (!icon_.isNull()) box.setWindowIcon(QIcon(QPixmap::fromImage(icon_)));
  box.setWindowTitle(Utf8(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(Utf8(text));
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.exec();
}

void QtToolkit::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtToolkit::Sleep(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TwipsRect QtToolkit::PrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return TwipsOf(screen->geometry(), Scale());
}

std::vector<TwipsRect> QtToolkit::Screens() {
  std::vector<TwipsRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(TwipsOf(screen->geometry(), Scale()));
  }
  return screens;
}

int QtToolkit::Scale() const {
  return fixedScale_ > 0 ? fixedScale_ : BoneScale(DesktopScaleOfPrimary());
}

void QtToolkit::SetPlatformUnloadHandler(std::function<void()> handler) {
  unload_->SetHandler(std::move(handler));
}

void QtToolkit::EndProgram() {
  std::fflush(nullptr);
  FlushX11();
  // At once: no destructor runs, no caller resumes; the X server removes the windows.
  std::_Exit(0);
}

}  // namespace toolkit::qt
