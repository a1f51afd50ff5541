// Group boxes: a framed container with its caption in the frame; children
// are placed from its top-left corner, as the class library places them.
#include <QGroupBox>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class GroupBox final : public Control {
 public:
  explicit GroupBox(BasilHandle handle) : Control(handle, new QGroupBox()), props_(kNumbers, kTexts) {}

  void applyCaption(const QString& caption) { static_cast<QGroupBox*>(widget_)->setTitle(caption); }

 protected:
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }

 private:
  static constexpr NumberProp<GroupBox> kNumbers[] = {{0, 0, nullptr, nullptr}};
  static constexpr TextProp<GroupBox> kTexts[] = {
      {BASIL_PROP_CAPTION, &GroupBox::applyCaption, nullptr},
  };
  Properties<GroupBox> props_;
};

}  // namespace

Object* MakeGroupBox(BasilHandle handle) { return new GroupBox(handle); }

}  // namespace basil::qtl
