// Headers: sections side by side over a model with one column each. The
// sections' widths and texts are the engine's; what the user does (a
// click, dragging a divider) reaches it as section events, and an
// owner-drawn section is drawn by the program on the live painter.
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"
#include "platform/qt/owner_draw.h"

namespace basil::qtl {
namespace {

class Header;

// Hands section painting and left-button presses and releases to its Header, which holds all the
// state.
class HeaderView final : public QHeaderView {
 public:
  explicit HeaderView(Header& header) : QHeaderView(Qt::Horizontal), header_(header) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Header& header_;
};

// Each model column is one section. applying_ marks changes made by the engine, and tracking_ is
// set only between a press on a divider and its release.
class Header final : public Control {
 public:
  explicit Header(BasilHandle handle)
      : Control(handle, new HeaderView(*this)), model_(new QStandardItemModel(widget_)), props_(kNumbers, kTexts) {
    view()->setModel(model_);
    view()->setSectionsClickable(true);
    view()->setStretchLastSection(false);
    view()->setMinimumSectionSize(0);
    view()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks that arrive while a divider is being dragged are dropped, so a drag is never also
    // reported as a click.
    QObject::connect(view(), &QHeaderView::sectionClicked, view(), [this](int section) {
      if (tracking_) return;
      Guard([&] {
        BasilEvent e{};
        e.key = section;
        Raise(this->handle(), BASIL_EV_SECTION_CLICK, e);
      });
    });
    // A resize is reported as a move (state 1) only while the user drags, never while the engine
    // is resizing or inserting sections.
    QObject::connect(view(), &QHeaderView::sectionResized, view(), [this](int section, int, int width) {
      if (applying_ || !tracking_) return;
      Guard([&] { track(section, width, 1); });
    });
  }

  HeaderView* view() { return static_cast<HeaderView*>(widget_); }

  // The user drags a divider: tracking begins when the button goes down on
  // it, moves with each new width and ends with the release.
  void track(int section, int width, int state) {
    // State 0 starts a drag, 1 moves it and 2 ends it. Only state 0 sets tracking, and released
    // clears tracking before it raises state 2.
    if (state == 0) {
      tracking_ = true;
      trackedSection_ = section;
    }
    BasilEvent e{};
    e.key = section;
    e.w = width;
    e.button = state;
    Raise(handle(), BASIL_EV_SECTION_TRACK, e);
  }
  // The section whose right edge lies under x, within the style's grip.
  int dividerAt(int x) {
    const int grip = view()->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, view());
    for (int i = 0; i < view()->count(); ++i) {
      const int edge = view()->sectionViewportPosition(i) + view()->sectionSize(i);
      if (x >= edge - grip && x <= edge + grip) return i;
    }
    return -1;
  }
  void pressed(int x) {
    const int section = dividerAt(x);
    // A press away from any divider raises nothing and starts no drag.
    if (section >= 0) track(section, view()->sectionSize(section), 0);
  }
  void released() {
    if (!tracking_) return;
    tracking_ = false;
    track(trackedSection_, view()->sectionSize(trackedSection_), 2);
  }

  // The per-item Style is kept in UserRole, and only the value 1 marks a section as owner-drawn.
  bool ownerDrawn(int section) { return model_->headerData(section, Qt::Horizontal, Qt::UserRole).toInt() == 1; }
  bool drawSection(QPainter* painter, const QRect& rect, int section) {
    if (!ownerDrawn(section)) return false;
    BasilEvent e{};
    e.key = section;
    e.x = rect.x();
    e.y = rect.y();
    e.w = rect.width();
    e.h = rect.height();
    // The section is reported as pressed only when it is under the held button and sections are
    // clickable.
    e.button = view()->sectionsClickable() && pressed_ == section;
    // Saving around the borrow keeps the program's pen and brush changes from reaching later
    // sections; the borrow ends before the painter is restored.
    painter->save();
    {
      BorrowedPainter lend(handle(), painter);
      Raise(handle(), BASIL_EV_DRAW_SECTION, e);
    }
    painter->restore();
    return true;
  }

  void itemInsert(int32_t index, int32_t, const QString& text) override {
    Applying a(*this);
    // An index out of range appends: with 3 columns, -1 or 7 both insert at 3. A new section is 50
    // pixels wide and left-aligned.
    const int at = index < 0 || index > model_->columnCount() ? model_->columnCount() : index;
    model_->insertColumn(at);
    model_->setHeaderData(at, Qt::Horizontal, text);
    model_->setHeaderData(at, Qt::Horizontal, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    view()->resizeSection(at, 50);
  }
  void itemRemove(int32_t index) override {
    Applying a(*this);
    model_->removeColumn(index);
  }
  void itemClear() override {
    Applying a(*this);
    model_->setColumnCount(0);
  }
  void itemSetText(int32_t index, const QString& text) override { model_->setHeaderData(index, Qt::Horizontal, text); }
  void itemSetNumber(int32_t index, int prop, double value) override {
    if (index < 0 || index >= model_->columnCount()) return;
    Applying a(*this);
    switch (prop) {
      case BASIL_PROP_ITEM_WIDTH: view()->resizeSection(index, static_cast<int>(value)); break;
      case BASIL_PROP_ALIGNMENT: {
        const int a = static_cast<int>(value);
        // An alignment of 1 means right, 2 centre, and anything else left; all of them are centred
        // vertically.
        const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        model_->setHeaderData(index, Qt::Horizontal, static_cast<int>(h | Qt::AlignVCenter), Qt::TextAlignmentRole);
        break;
      }
      case BASIL_PROP_STYLE: model_->setHeaderData(index, Qt::Horizontal, static_cast<int>(value), Qt::UserRole); break;
      default: break;
    }
  }
  double itemNumber(int32_t index, int prop) override {
    if (index < 0 || index >= model_->columnCount()) return 0;
    // Only the width can be read back; every other property, and any index out of range, reads as
    // 0.
    return prop == BASIL_PROP_ITEM_WIDTH ? view()->sectionSize(index) : 0;
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    // args[0] is an x position in the viewport, and the result is the section under it, or -1.
    if (action == BASIL_ACT_ITEM_AT && args.size() >= 2) return view()->logicalIndexAt(args[0]);
    if (action == BASIL_ACT_REPAINT) {
      PaintNow(widget_);
      return 0;
    }
    return Control::invoke(action, args, text);
  }
  void applyHotTrack(double on) { view()->setHighlightSections(on != 0); }

  int pressed_ = -1;  // the section under a held button
  bool down_ = false;  // the left button is held on the header

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  // Mouse input reaches the viewport rather than the header widget itself.
  std::vector<QWidget*> inputWidgets() override { return {view()->viewport()}; }
  bool clicksFromMouse() override { return false; }

 private:
  struct Applying {
    // Saves the previous flag and restores it on exit, so nested engine changes do not clear it
    // too early.
    explicit Applying(Header& h) : header(h), was(h.applying_) { h.applying_ = true; }
    ~Applying() { header.applying_ = was; }
    Header& header;
    bool was;
  };
  static constexpr NumberProp<Header> kNumbers[] = {
      {BASIL_PROP_HOT_TRACK, 0, &Header::applyHotTrack, nullptr},
  };
  static constexpr TextProp<Header> kTexts[] = {{0, nullptr, nullptr}};
  QStandardItemModel* model_;
  Properties<Header> props_;
  bool applying_ = false;
  bool tracking_ = false;
  int trackedSection_ = -1;
};

void HeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  bool drawn = false;
  // The default painting runs unless drawSection reports that the program drew the section.
  Guard([&] { drawn = header_.drawSection(painter, rect, logicalIndex); });
  if (!drawn) QHeaderView::paintSection(painter, rect, logicalIndex);
}

void HeaderView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    header_.down_ = true;
    header_.pressed_ = logicalIndexAt(event->position().toPoint());
    // Tracking starts before the base handler runs, so the resize signals it emits while the
    // divider is dragged already pass the tracking check.
    Guard([&] { header_.pressed(event->position().toPoint().x()); });
  }
  QHeaderView::mousePressEvent(event);
}

void HeaderView::mouseReleaseEvent(QMouseEvent* event) {
  // The base class handles the release first, and only then is the end of the drag raised with the
  // width it leaves.
  QHeaderView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  header_.down_ = false;
  header_.pressed_ = -1;
  Guard([&] { header_.released(); });
}

}  // namespace

Object* MakeHeader(BasilHandle handle) { return new Header(handle); }

}  // namespace basil::qtl
