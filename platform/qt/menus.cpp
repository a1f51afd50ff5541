// Menus: a form's menu bar, its items (actions, with a sub-menu once they
// hold items of their own) and popup menus.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <vector>

#include "platform/qt/convert.h"
#include "platform/qt/form.h"
#include "platform/qt/layer.h"
#include "platform/qt/object.h"
#include "platform/qt/props.h"

namespace basil::qtl {
namespace {

class MenuItem;

// What holds menu items: the menu bar, a popup menu, an item's sub-menu.
class MenuHolder : public Object {
 public:
  using Object::Object;

  // Reads args[0] as the handle of the item to act on and args[1], when present, as the insert
  // position. A missing argument, an unknown handle or the holder itself ends the call with
  // nothing done. Every path returns 0.
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override;

  // The widget that shows the items (made on first use for items).
  virtual QWidget* itemsWidget() = 0;
  // Kept in the same order as the actions on itemsWidget(), so an index here is also a position
  // among the shown items.
  const std::vector<MenuItem*>& items() const { return items_; }
  // Radio items of one holder exclude each other.
  QActionGroup* radios();
  // The caller makes sure the item is held here: invoke checks holder() before removing.
  void remove(MenuItem& item);

 private:
  void insert(MenuItem& item, int position);

  // Not owned: the items are objects of their own, found by handle.
  std::vector<MenuItem*> items_;
  // Made on the first call to radios(), so holders without radio items never get a group.
  QActionGroup* radios_ = nullptr;
};

class MenuItem final : public MenuHolder {
 public:
  explicit MenuItem(BasilHandle handle);

  QAction* action() override { return action_; }
  QWidget* itemsWidget() override;
  void setVisible(bool visible) override { setNumber(BASIL_PROP_MENU_VISIBLE, visible ? 1 : 0); }
  void setNumber(int prop, double value) override { props_.setNumber(*this, prop, value); }
  double number(int prop) override { return props_.number(*this, prop); }
  void setText(int prop, const QString& value) override { props_.setText(*this, prop, value); }
  QString text(int prop) override { return props_.text(*this, prop); }

  MenuHolder* holder() const { return holder_; }
  void setHolder(MenuHolder* holder);

  void applyCaption(const QString& caption);
  void applyEnabled(double enabled) { action_->setEnabled(enabled != 0); }
  void applyVisible(double visible) { action_->setVisible(visible != 0); }
  void applyChecked(double checked);
  void applyRadio(double);
  void applyShortcut(const QString& text);
  QString shortcut() { return action_->shortcut().toString(QKeySequence::PortableText); }
  void applyHint(const QString& hint) { action_->setStatusTip(LongHint(hint)); }

 private:
  // Both read the stored property values, not the action's state, which Qt may have toggled.
  bool radio() { return props_.stored(BASIL_PROP_RADIO_ITEM) != 0; }
  bool checked() { return props_.stored(BASIL_PROP_CHECKED) != 0; }
  // Shows the stored check state again: Qt toggles checkable actions on
  // every trigger, the class library leaves Checked to the program.
  void showChecked();
  void restoreChecks();
  void joinRadios();
  void triggered();

  // Routes property writes through kItemNumbers and kItemTexts to the apply methods below.
  Properties<MenuItem> props_;
  QAction* action_;
  // Made on the first insert into this item, which turns the item into a sub-menu entry.
  QMenu* sub_ = nullptr;
  MenuHolder* holder_ = nullptr;
};

// Number properties of an item, each with the method that shows it on the action.
constexpr NumberProp<MenuItem> kItemNumbers[] = {
    {BASIL_PROP_ENABLED, 1, &MenuItem::applyEnabled, nullptr},
    {BASIL_PROP_MENU_VISIBLE, 1, &MenuItem::applyVisible, nullptr},
    {BASIL_PROP_CHECKED, 0, &MenuItem::applyChecked, nullptr},
    {BASIL_PROP_RADIO_ITEM, 0, &MenuItem::applyRadio, nullptr},
};

// Shortcut is the only text property with a reader: it is read back from the action in portable
// text.
constexpr TextProp<MenuItem> kItemTexts[] = {
    {BASIL_PROP_CAPTION, &MenuItem::applyCaption, nullptr},
    {BASIL_PROP_SHORTCUT, &MenuItem::applyShortcut, &MenuItem::shortcut},
    {BASIL_PROP_HINT, &MenuItem::applyHint, nullptr},
};

// ---- Holders ----

int32_t MenuHolder::invoke(int action, std::span<const int32_t> args, BasilBytes) {
  if (args.empty()) return 0;
  auto* item = dynamic_cast<MenuItem*>(Find(static_cast<BasilHandle>(args[0])));
  // Comparing with this stops an item from being inserted into its own sub-menu.
  if (!item || item == this) return 0;
  switch (action) {
    case BASIL_ACT_MENU_INSERT: insert(*item, args.size() > 1 ? args[1] : -1); break;
    case BASIL_ACT_MENU_REMOVE:
      // Removing an item that another holder holds is ignored.
      if (item->holder() == this) remove(*item);
      break;
    default: break;
  }
  return 0;
}

void MenuHolder::insert(MenuItem& item, int position) {
  // An item is in at most one holder: inserting it here first takes it out of the old one.
  if (MenuHolder* old = item.holder()) old->remove(item);
  // Called before counting, so on an item this creates the sub-menu first.
  QWidget* w = itemsWidget();
  const auto count = static_cast<int>(items_.size());
  // Out-of-range positions append. With 3 items, -1 or 5 give at = 3 and before = nullptr, so the
  // item goes last. Position 1 puts the item in front of items_[1]'s action.
  const int at = position < 0 || position > count ? count : position;
  QAction* before = at < count ? items_[static_cast<size_t>(at)]->action() : nullptr;
  w->insertAction(before, item.action());
  // The widget and items_ get the same index, which keeps the two in the same order.
  items_.insert(items_.begin() + at, &item);
  item.setHolder(this);
}

void MenuHolder::remove(MenuItem& item) {
  itemsWidget()->removeAction(item.action());
  items_.erase(std::remove(items_.begin(), items_.end(), &item), items_.end());
  item.setHolder(nullptr);
}

QActionGroup* MenuHolder::radios() {
  if (!radios_) {
    // Created without a parent QObject.
    radios_ = new QActionGroup(nullptr);
    // At most one checked; unchecking the checked one is the program's right.
    radios_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  }
  return radios_;
}

// ---- Items ----

MenuItem::MenuItem(BasilHandle handle)
    : MenuHolder(handle), props_(kItemNumbers, kItemTexts), action_(new QAction(nullptr)) {
  // Connected with action_ as context, so the handler is dropped together with the action.
  QObject::connect(action_, &QAction::triggered, action_, [this] { Guard([&] { triggered(); }); });
  QObject::connect(action_, &QAction::hovered, action_, [this] {
    Guard([&] {
      // The event's text points into hint, which stays alive until Raise returns.
      const std::string hint = ToCp1252(action_->statusTip());
      BasilEvent e{};
      e.text = BasilBytes{hint.data(), hint.size()};
      Raise(this->handle(), BASIL_EV_HINT, e);
    });
  });
}

void MenuItem::triggered() {
  // Undoes Qt's automatic toggle before the program sees the click, so its handler sees the stored
  // check state and may change it.
  restoreChecks();
  Raise(handle(), BASIL_EV_CLICK);
}

QWidget* MenuItem::itemsWidget() {
  if (!sub_) {
    sub_ = new QMenu();
    action_->setMenu(sub_);
    // Opening an item's sub-menu is a click on the item: programs update
    // the sub-items' checks and states there.
    QObject::connect(sub_, &QMenu::aboutToShow, sub_, [this] { Guard([&] { Raise(handle(), BASIL_EV_CLICK); }); });
  }
  return sub_;
}

void MenuItem::setHolder(MenuHolder* holder) {
  // Leaves the old holder's radio group first; joinRadios then joins the new holder's group when
  // the item is a radio item.
  if (QActionGroup* group = action_->actionGroup()) group->removeAction(action_);
  holder_ = holder;
  joinRadios();
}

void MenuItem::applyCaption(const QString& caption) {
  // A caption of exactly "-" makes the item a separator with no text.
  const bool separator = caption == QLatin1String("-");
  action_->setSeparator(separator);
  action_->setText(separator ? QString() : caption);
}

void MenuItem::applyChecked(double value) {
  // Checking a radio item unchecks the other radio items of its menu.
  if (value != 0 && radio() && holder_) {
    for (MenuItem* other : holder_->items()) {
      if (other != this && other->radio()) other->props_.stored(BASIL_PROP_CHECKED) = 0;
    }
  }
  restoreChecks();
}

void MenuItem::applyRadio(double) {
  joinRadios();
  showChecked();
}

void MenuItem::joinRadios() {
  QActionGroup* group = action_->actionGroup();
  QActionGroup* want = radio() && holder_ ? holder_->radios() : nullptr;
  // Leaves early when the group is already right, so enabled and visible are applied again only
  // after an actual change of group.
  if (group == want) return;
  if (group) group->removeAction(action_);
  if (want) want->addAction(action_);
  // Joining a group resets an action's enabled and visible states.
  applyEnabled(props_.stored(BASIL_PROP_ENABLED));
  applyVisible(props_.stored(BASIL_PROP_MENU_VISIBLE));
}

void MenuItem::showChecked() {
  // An unchecked plain item is not checkable, so Qt draws no check mark for it.
  action_->setCheckable(checked() || radio());
  action_->setChecked(checked());
}

void MenuItem::restoreChecks() {
  // Items that are not radio items, and items not in any holder, only show their own state.
  if (!radio() || !holder_) {
    showChecked();
    return;
  }
  // Unchecked first: checking one in the group unchecks the others anyway.
  for (MenuItem* item : holder_->items()) {
    if (item->radio() && !item->checked()) item->showChecked();
  }
  for (MenuItem* item : holder_->items()) {
    if (item->radio() && item->checked()) item->showChecked();
  }
}

void MenuItem::applyShortcut(const QString& text) {
  action_->setShortcut(QKeySequence::fromString(text, QKeySequence::PortableText));
}

// ---- The menu bar ----

class MainMenu final : public MenuHolder {
 public:
  // Drawn inside the window, never as a native menu bar, with a fixed height shared through
  // kMenuBarHeight.
  explicit MainMenu(BasilHandle handle) : MenuHolder(handle), bar_(new QMenuBar(nullptr)) {
    bar_->setNativeMenuBar(false);
    bar_->setFixedHeight(kMenuBarHeight);
    // The menu font, not the form's.
    bar_->setFont(QApplication::font("QMenuBar"));
  }
  QWidget* widget() override { return bar_; }
  QMenuBar* menuBar() override { return bar_; }
  QWidget* itemsWidget() override { return bar_; }

 private:
  QMenuBar* bar_;
};

// ---- Popup menus ----

class PopupMenu final : public MenuHolder {
 public:
  explicit PopupMenu(BasilHandle handle) : MenuHolder(handle), menu_(new QMenu()) {
    // Raises the popup event each time before the menu is shown, so the program can change the
    // items first.
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { Guard([&] { Raise(this->handle(), BASIL_EV_POPUP); }); });
  }
  QWidget* widget() override { return menu_; }
  QMenu* popupMenu() override { return menu_; }
  QWidget* itemsWidget() override { return menu_; }
  // AUTO_POPUP is the only property stored here. Writes to other properties are ignored, and
  // reading them gives 0.
  void setNumber(int prop, double value) override {
    if (prop == BASIL_PROP_AUTO_POPUP) autoPopup_ = value;
  }
  double number(int prop) override { return prop == BASIL_PROP_AUTO_POPUP ? autoPopup_ : 0; }

 private:
  QMenu* menu_;
  double autoPopup_ = 1;
};

}  // namespace

// One factory per kind of menu object. Each builds a new object for the given handle.
Object* MakeMainMenu(BasilHandle handle) { return new MainMenu(handle); }
Object* MakeMenuItem(BasilHandle handle) { return new MenuItem(handle); }
Object* MakePopupMenu(BasilHandle handle) { return new PopupMenu(handle); }

}  // namespace basil::qtl
