// A form: a parentless top-level widget (the frame) holding an optional menu
// bar at the top and the client area below it. Children of the form go into
// the client area, placed by absolute geometry.
#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/qt/object.h"
#include "platform/qt/props.h"

class QMenu;
class QMenuBar;

namespace basil::qtl {

class Form;

// The menu bar's height, fixed so that client sizes do not depend on the
// style or the fonts installed.
constexpr int kMenuBarHeight = 19;

class Frame final : public QWidget {
 public:
  explicit Frame(Form& form);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The attached menu bar's items come and go: the client area follows.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Form& form_;
};

class Client final : public QWidget {
 public:
  Client(Form& form, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  Form& form_;
};

class Form final : public Object {
 public:
  explicit Form(BasilHandle handle);

  QWidget* widget() override { return frame_; }
  QWidget* container() override { return client_; }
  void setGeometry(const QRect& rect) override;
  QRect geometry() override;
  void setVisible(bool visible) override;
  void setNumber(int prop, double value) override { props_.setNumber(*this, prop, value); }
  double number(int prop) override { return props_.number(*this, prop); }
  void setText(int prop, const QString& value) override { props_.setText(*this, prop, value); }
  QString text(int prop) override { return props_.text(*this, prop); }
  void setFont(const QFont& font, const QColor& color) override;
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override;
  void bind(int, bool) override {}  // a form always tracks the mouse
  QImage picture() override;
  void attachPicture(const BasilSurface* picture) override;
  void showPicture(const QRect& area) override;
  void forgetPicture(const uint32_t* pixels) override;

  // What the frame and the client report (form_events.cpp).
  void reportClose();
  void reportGeometry();
  void reportState();
  void reportShow();
  void reportMouse(int kind, QMouseEvent* event);
  void reportKey(QKeyEvent* event, bool down);
  void reportEnter();
  void paintClient(QPaintEvent* event);
  void showContextMenu(const QPoint& at);
  void layoutChildren();

  // Property appliers and readers (the table in forms.cpp).
  void applyCaption(const QString& caption);
  void applyColor(double);
  void applyEnabled(double enabled);
  void applyHint(const QString&);
  void applyShowHint(double);
  void applyCursor(double cursor);
  void applyWindowFlags(double);
  void applyWindowState(double state);
  double menuHeight();

 private:
  void show(bool modal);
  void showInState();
  void applySizeLimits();
  void applyOwner();
  void attachMenu(QMenuBar* bar);
  void setMask(BasilBytes rectangles);

  Properties<Form> props_;
  Frame* frame_;
  Client* client_;
  QMenuBar* menuBar_ = nullptr;
  QMenu* popup_ = nullptr;
  Object* popupObject_ = nullptr;
  QPointer<QWidget> owner_;
  // The geometry the engine knows: set by it, or reported to it. Qt's
  // resize and move events that match it are not reported again.
  QRect known_;
  bool visible_ = false;
  bool inPaint_ = false;
  // The engine's picture of the client area (its memory, not a copy), and
  // whether the next paint must have the engine paint it afresh (shown,
  // resized, invalidated) or only show it.
  QImage contents_;
  bool invalid_ = true;
  bool reflagging_ = false;
  bool leftPressed_ = false;
  // A drag the engine started (a caption grab) where the window system
  // cannot move the window itself: where the mouse holds the frame.
  bool dragging_ = false;
  QPoint grab_;

  friend class Frame;
  friend class Client;
};

}  // namespace basil::qtl
