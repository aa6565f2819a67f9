#include "toolkit/qt/bone_window.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "toolkit/twips.h"
#include "toolkit/qt/x11.h"

namespace toolkit::qt {

namespace {

// The window manager's move starts only once the pointer has gone this far with the button
// held: starting it on the press itself left openbox in its move mode after a plain click.
constexpr int kMoveThreshold = 3;
// How often the button is looked at while the window manager moves the window.
constexpr int kButtonWatchMilliseconds = 20;
// Qt reports the release once the window manager lets go of the pointer, after the window's
// last move. Should that report go missing, the move ends this many looks after the release.
constexpr int kReleasedPollsToEnd = 25;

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

BoneWidget::BoneWidget(const BoneWindowDesign& design, BoneWindowEvents& events, int scale)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      events_(&events),
      scale_(scale),
      mouseArea_(PixelsOf(design.mouseArea, scale)),
      marker_(ToPixels(design.marker.left, scale), ToPixels(design.marker.top, scale)) {
  // The window is never activated, yet its name must show when the pointer rests on it.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(PixelsOf(design.place, scale));
  KeepOutOfTaskBar(*this);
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
  QPainter painter(this);
  if (picture_.width() < width() || picture_.height() < height()) {
    painter.fillRect(rect(), palette().window());
  }
  painter.drawImage(0, 0, picture_);  // already at the window's scale: drawn 1:1
  DrawMarker(painter, marker_, scale_);
}

void BoneWidget::mousePressEvent(QMouseEvent* event) {
  // A press while the bone is being moved belongs to the move, as in the system's own move.
  if (moveState_ != MoveState::kIdle) return;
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

void BoneWidget::RunMove() {
  if (moveState_ != MoveState::kIdle) return;
  // Released already (the release was handled before the program asked for the move).
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  moveState_ = MoveState::kPressed;
  moveStart_ = pos();
  QEventLoop loop;
  moveLoop_ = &loop;
  const QPointer<BoneWidget> self(this);
  loop.exec();
  if (!self) return;
  moveLoop_ = nullptr;
  if (moveState_ == MoveState::kManualMove) releaseMouse();
  if (moveState_ == MoveState::kSystemMove) {
    buttonWatch_->stop();
    // Where the window manager dropped the window, plus the pixels before its move began.
    // Asked of the X server, so that Left and Top tell the new place at once.
    const QPoint dropped = ScreenPosition(*this).value_or(pos()) + systemMoveLag_;
    if (dropped != pos()) move(dropped);
  }
  moveState_ = MoveState::kIdle;
}

void BoneWidget::mouseMoveEvent(QMouseEvent* event) {
  if (moveState_ == MoveState::kIdle || moveState_ == MoveState::kSystemMove) return;
  if (!(event->buttons() & Qt::LeftButton)) {  // the release went elsewhere
    EndMove();
    return;
  }
  const QPoint moved = event->globalPosition().toPoint() - pressGlobal_;
  if (moveState_ == MoveState::kPressed) {
    if (std::max(std::abs(moved.x()), std::abs(moved.y())) < kMoveThreshold) return;
    // The window manager moves the window by what the pointer travels from here on; the
    // first few pixels are added when it drops the window.
    systemMoveLag_ = QCursor::pos() - pressGlobal_;
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
      moveState_ = MoveState::kSystemMove;
      // The window manager holds the pointer now; its release may not reach us.
      if (buttonWatch_ == nullptr) {
        buttonWatch_ = new QTimer(this);
        buttonWatch_->setInterval(kButtonWatchMilliseconds);
        QObject::connect(buttonWatch_, &QTimer::timeout, this, [this] {
          if (LeftButtonHeld()) {
            releasedPolls_ = 0;
          } else if (++releasedPolls_ >= kReleasedPollsToEnd) {
            EndMove();
          }
        });
      }
      releasedPolls_ = 0;
      buttonWatch_->start();
      return;
    }
    // No window manager: follow the pointer ourselves until the release.
    moveState_ = MoveState::kManualMove;
    grabMouse();
  }
  move(moveStart_ + moved);
}

void BoneWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && moveState_ != MoveState::kIdle) EndMove();
}

void BoneWidget::EndMove() {
  if (moveLoop_ != nullptr) moveLoop_->quit();
}

// --- regions and pictures ---

std::unique_ptr<QtRegion> RegionFromBlock(model::OutlineBlock block) {
  constexpr std::size_t kHeader = sizeof(model::RGNDATAHEADER);
  constexpr std::size_t kRect = sizeof(model::RECT);
  if (block.data == nullptr || block.bytes < kHeader) return nullptr;
  model::RGNDATAHEADER header;
  std::memcpy(&header, block.data, kHeader);
  if (header.dwSize != kHeader || header.iType != model::RDH_RECTANGLES) return nullptr;
  if (header.nCount > (block.bytes - kHeader) / kRect) return nullptr;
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

// --- the program's handle on the window ---

QtBoneWindow::QtBoneWindow(const BoneWindowDesign& design, BoneWindowEvents& events, int scale)
    : scale_(scale), widget_(new BoneWidget(design, events, scale)) {}

QtBoneWindow::~QtBoneWindow() { Unload(); }

Twips QtBoneWindow::Left() const {
  return ToTwips(widget_ ? widget_->x() : lastGeometry_.x(), scale_);
}
Twips QtBoneWindow::Top() const {
  return ToTwips(widget_ ? widget_->y() : lastGeometry_.y(), scale_);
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
  if (widget_) widget_->move(ToPixels(left, scale_), widget_->y());
}
void QtBoneWindow::SetTop(Twips top) {
  if (widget_) widget_->move(widget_->x(), ToPixels(top, scale_));
}
void QtBoneWindow::SetWidth(Twips width) {
  if (widget_) widget_->resize(ToPixels(width, scale_), widget_->height());
}
void QtBoneWindow::SetHeight(Twips height) {
  if (widget_) widget_->resize(widget_->width(), ToPixels(height, scale_));
}
void QtBoneWindow::Move(Twips left, Twips top) {
  if (widget_) widget_->move(ToPixels(left, scale_), ToPixels(top, scale_));
}

void QtBoneWindow::Show() {
  if (widget_) widget_->show();
}
void QtBoneWindow::BringToFront() {
  if (widget_) widget_->raise();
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
