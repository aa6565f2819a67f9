#include "toolkit/qt/bone_window.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <cstring>
#include <map>
#include <vector>

#include "toolkit/twips.h"
#include "toolkit/qt/x11.h"

namespace toolkit::qt {

namespace {

// The longest ShowMapped waits for a window manager that does not map the window (another
// workspace, say): the program goes on without it.
constexpr int kMapWaitMilliseconds = 2000;

// The marker: a 5 x 5 pixel circle, filled red, with the default (black) border, as the
// platform draws a shape of that size.
constexpr char kMarker[5][6] = {
    ".BBB.",
    "BRRRB",
    "BRRRB",
    "BRRRB",
    ".BBB.",
};

void DrawMarker(QPainter& painter, QPoint topLeft, int scale) {
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const char c = kMarker[y][x];
      if (c == '.') continue;
      painter.fillRect(topLeft.x() + x * scale, topLeft.y() + y * scale, scale, scale,
                       c == 'R' ? Qt::red : Qt::black);
    }
  }
}

std::uint16_t ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
  }
}

std::uint16_t ShiftState(Qt::KeyboardModifiers modifiers) {
  std::uint16_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= kAltMask;
  return shift;
}

QRect PixelsOf(const TwipsRect& rect, int scale) {
  return {ToPixels(rect.left, scale), ToPixels(rect.top, scale), ToPixels(rect.width, scale),
          ToPixels(rect.height, scale)};
}

}  // namespace

// An ordinary top-level window, not a tool window: Qt makes those transient for a leader window
// it never maps, and KDE hides such windows while another program is active.
BoneWidget::BoneWidget(const BoneWindowDesign& design, BoneWindowEvents& events, int scale)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      events_(&events),
      scale_(scale),
      mouseArea_(PixelsOf(design.mouseArea, scale)),
      marker_(ToPixels(design.marker.left, scale), ToPixels(design.marker.top, scale)) {
  // The window is never activated, yet its name must show when the pointer rests on it.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // A visual with alpha: compositors give such undecorated windows no shadow. Every pixel
  // inside the shape is painted opaque.
  setAttribute(Qt::WA_TranslucentBackground);
  asked_ = PixelsOf(design.place, scale);
  setFixedSize(asked_.size());
  move(asked_.topLeft());
}

// A bone is never resized by the user: its smallest and largest size are its size.
void BoneWidget::SetSize(QSize size) {
  asked_.setSize(size);
  setFixedSize(size);
}

bool BoneWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (!toolTip_.isEmpty() && mouseArea_.contains(help->pos())) {
      QToolTip::showText(help->globalPos(), toolTip_, this, mouseArea_);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

BoneWidget::~BoneWidget() {
  if (moveLoop_ != nullptr) moveLoop_->quit();
  if (mapWait_ != nullptr) mapWait_->quit();
}

// mutter stacks a newly mapped window that is not to take the focus just below the focused
// window, when it maps it: a raise asked for before that is undone.
void BoneWidget::ShowMapped() {
  const bool first = !isVisible();
  // The native window is made here, at the place the bone has by now: made earlier, each move
  // before the show would be a reconfiguration for the server and a notification to answer.
  if (!testAttribute(Qt::WA_WState_Created)) {
    KeepOutOfTaskBar(*this);
    ShowOnEveryWorkspace(*this);
    NeverTakeFocus(*this);
  }
  show();
  // Without a window manager the X server maps the window at once, in the order asked.
  if (!first || mapWait_ != nullptr || !WindowManagerRuns()) return;
  QEventLoop loop;
  mapWait_ = &loop;
  const QPointer<BoneWidget> self(this);
  QTimer::singleShot(kMapWaitMilliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  if (!self) return;
  mapWait_ = nullptr;
  // i3 gives a floating window at least 75 x 50 pixels and shifts it by the title bar it would
  // have had, as it takes it; once the window is mapped it grants the program's own place and
  // size.
  if (geometry() != asked_) setGeometry(asked_);
}

void BoneWidget::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void BoneWidget::MoveMarker(QPoint topLeft) {
  marker_ = topLeft;
  update();
}

void BoneWidget::paintEvent(QPaintEvent*) {
  if (mapWait_ != nullptr) mapWait_->quit();
  QPainter painter(this);
  if (picture_.width() < width() || picture_.height() < height()) {
    painter.fillRect(rect(), palette().window());
  }
  painter.drawImage(0, 0, picture_);  // already at the window's scale: drawn 1:1
  DrawMarker(painter, marker_, scale_);
}

void BoneWidget::mousePressEvent(QMouseEvent* event) {
  // A press while the bone is being moved belongs to the move.
  if (moveLoop_ != nullptr) return;
  const std::uint16_t button = ButtonCode(event->button());
  if (button == 0) return;  // other buttons mean nothing to a bone
  if (!mouseArea_.contains(event->position().toPoint())) return;
  pressGlobal_ = event->globalPosition().toPoint();
  const QPoint at = event->position().toPoint();
  if (events_ == nullptr) return;
  // Whole twips of the press and of the area's corner, as the window keeps its places.
  events_->OnMouseDown(
      button, ShiftState(event->modifiers()),
      static_cast<float>(ToTwips(at.x(), scale_) - ToTwips(mouseArea_.left(), scale_)),
      static_cast<float>(ToTwips(at.y(), scale_) - ToTwips(mouseArea_.top(), scale_)));
}

// The program's own move under every window manager: the window manager's move reports no end
// that every desktop delivers (Xwayland under mutter still reported the button held after the
// release). The window follows the pointer's events and ends at the release event.
void BoneWidget::RunMove() {
  if (moveLoop_ != nullptr) return;
  // Released already (the release was handled before the program asked for the move).
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  moveStart_ = geometry().topLeft();
  QEventLoop loop;
  moveLoop_ = &loop;
  const QPointer<BoneWidget> self(this);
  grabMouse();
  loop.exec();
  if (!self) return;
  moveLoop_ = nullptr;
  releaseMouse();
}

void BoneWidget::Follow(QPoint pointer) { MoveTo(moveStart_ + (pointer - pressGlobal_)); }

// Places and moves are the window's own area: a frameless window has no frame, and asking Qt
// for the frame's place costs a round trip to the X server after each reconfiguration.
void BoneWidget::MoveTo(QPoint topLeft) {
  asked_.moveTopLeft(topLeft);
  setGeometry(asked_);
}

void BoneWidget::mouseMoveEvent(QMouseEvent* event) {
  if (moveLoop_ == nullptr) return;
  if (!(event->buttons() & Qt::LeftButton)) {  // the release went elsewhere
    EndMove();
    return;
  }
  Follow(event->globalPosition().toPoint());
}

void BoneWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || moveLoop_ == nullptr) return;
  // Where the pointer was released, even if no motion was reported for its last pixels.
  Follow(event->globalPosition().toPoint());
  EndMove();
}

void BoneWidget::EndMove() {
  if (moveLoop_ != nullptr) moveLoop_->quit();
}

// --- regions and pictures ---

std::unique_ptr<QtRegion> RegionFromBlock(model::OutlineBlock block) {
  constexpr std::size_t kHeader = sizeof(model::RGNDATAHEADER);
  constexpr std::size_t kRect = sizeof(model::RECT);
  if (!block.WellFormed()) return nullptr;
  model::RGNDATAHEADER header;
  std::memcpy(&header, block.data, kHeader);
  QRegion region;
  for (std::uint32_t i = 0; i < header.nCount; ++i) {
    model::RECT r;
    std::memcpy(&r, block.data + kHeader + i * kRect, kRect);
    if (r.left < r.right && r.top < r.bottom) {
      region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
  return std::make_unique<QtRegion>(std::move(region));
}

QRegion Scaled(const QRegion& region, int scale) {
  if (scale == 1) return region;
  std::vector<QRect> rects;
  for (const QRect& r : region) {
    rects.emplace_back(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
  }
  // Scaling keeps the rectangles band-sorted, as setRects wants them.
  QRegion scaled;
  scaled.setRects(rects.data(), static_cast<int>(rects.size()));
  return scaled;
}

QImage ImageOf(const model::Picture& picture, int scale) {
  // Each picture is shown by one window, but a second use should not convert it again.
  static std::map<std::pair<const model::Picture*, int>, QImage> converted;
  const auto key = std::pair(&picture, scale);
  if (auto found = converted.find(key); found != converted.end()) return found->second;
  // Every pixel an s x s block, made here rather than by Qt's scaling, which may smooth.
  QImage image(picture.width * scale, picture.height * scale, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t index = picture.At(x / scale, y / scale);
      const model::Rgb c = index < model::kPalette.size() ? model::kPalette[index]
                                                          : model::kPalette[model::kKey];
      line[x] = qRgb(c.r, c.g, c.b);
    }
  }
  converted.emplace(key, image);
  return image;
}

// --- the stacking the program asked for ---

namespace {

// Bottom first: each bone brought to the front moves to the end.
std::vector<QPointer<BoneWidget>>& Stacking() {
  static std::vector<QPointer<BoneWidget>> stacking;
  return stacking;
}

void BroughtToFront(BoneWidget* widget) {
  auto& stacking = Stacking();
  std::erase_if(stacking, [widget](const QPointer<BoneWidget>& w) { return w.isNull() || w == widget; });
  stacking.emplace_back(widget);
}

}  // namespace

void RestackBones() {
  // A copy: raising runs no handler of the program, but an unload may come in between.
  const std::vector<QPointer<BoneWidget>> stacking = Stacking();
  for (const QPointer<BoneWidget>& widget : stacking) {
    if (widget && widget->isVisible()) RaiseWindow(*widget);
  }
}

// --- the program's handle on the window ---

QtBoneWindow::QtBoneWindow(const BoneWindowDesign& design, BoneWindowEvents& events, int scale)
    : scale_(scale), widget_(new BoneWidget(design, events, scale)) {}

QtBoneWindow::~QtBoneWindow() { Unload(); }

Twips QtBoneWindow::Left() const {
  return ToTwips(widget_ ? widget_->geometry().x() : lastGeometry_.x(), scale_);
}
Twips QtBoneWindow::Top() const {
  return ToTwips(widget_ ? widget_->geometry().y() : lastGeometry_.y(), scale_);
}
Twips QtBoneWindow::Width() const {
  return ToTwips(widget_ ? widget_->width() : lastGeometry_.width(), scale_);
}
Twips QtBoneWindow::Height() const {
  return ToTwips(widget_ ? widget_->height() : lastGeometry_.height(), scale_);
}
// No border: the inner width is the width.
Twips QtBoneWindow::ScaleWidth() const { return Width(); }

void QtBoneWindow::SetLeft(Twips left) {
  if (widget_) widget_->MoveTo({ToPixels(left, scale_), widget_->geometry().y()});
}
void QtBoneWindow::SetTop(Twips top) {
  if (widget_) widget_->MoveTo({widget_->geometry().x(), ToPixels(top, scale_)});
}
void QtBoneWindow::SetWidth(Twips width) {
  if (widget_) widget_->SetSize({ToPixels(width, scale_), widget_->height()});
}
void QtBoneWindow::SetHeight(Twips height) {
  if (widget_) widget_->SetSize({widget_->width(), ToPixels(height, scale_)});
}
void QtBoneWindow::Move(Twips left, Twips top) {
  if (widget_) widget_->MoveTo({ToPixels(left, scale_), ToPixels(top, scale_)});
}

void QtBoneWindow::Show() {
  if (widget_) widget_->ShowMapped();
}
void QtBoneWindow::BringToFront() {
  if (!widget_) return;
  RaiseWindow(*widget_);
  BroughtToFront(widget_.data());
}

bool QtBoneWindow::SetRegion(std::unique_ptr<Region> region) {
  auto* shape = dynamic_cast<QtRegion*>(region.get());
  if (!widget_ || shape == nullptr) return false;
  if (shape->region.isEmpty()) {
    // An empty mask means "no mask" to Qt; a mask outside the window hides all of it.
    widget_->setMask(QRegion(-1, -1, 1, 1));
  } else {
    widget_->setMask(Scaled(shape->region, scale_));
  }
  return true;
}

void QtBoneWindow::SetPicture(const model::Picture& picture) {
  if (widget_) widget_->SetPicture(ImageOf(picture, scale_));
}

void QtBoneWindow::SetToolTip(std::string_view text) {
  if (widget_) {
    widget_->SetToolTipText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

void QtBoneWindow::MoveMouseArea(Twips left, Twips top, Twips width, Twips height) {
  if (widget_) widget_->SetMouseArea(PixelsOf({left, top, width, height}, scale_));
}

void QtBoneWindow::MoveMarker(Twips left, Twips top) {
  if (widget_) widget_->MoveMarker(QPoint(ToPixels(left, scale_), ToPixels(top, scale_)));
}

void QtBoneWindow::BeginSystemMove() {
  if (widget_) widget_->RunMove();
}

void QtBoneWindow::Unload() {
  if (!widget_) return;
  lastGeometry_ = widget_->geometry();
  widget_->Detach();
  widget_->hide();
  // Not deleted here: this may run inside the window's own mouse handler.
  widget_->deleteLater();
  widget_.clear();
}

}  // namespace toolkit::qt
