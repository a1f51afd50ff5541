// Property tables: each kind lists the properties it has, with the value a
// new object starts with and how a change reaches Qt. Values are kept here,
// so a property reads back as set even where Qt has no such notion (stored
// properties have no apply step). Properties a kind does not list are
// ignored and read as 0 or empty.
#pragma once
#include <QString>
#include <algorithm>
#include <array>
#include <span>

#include "platform/gui_abi.h"

namespace basil::qtl {

template <class T>
struct NumberProp {
  int prop;
  double initial;
  void (T::*apply)(double);  // null: stored only
  double (T::*live)();       // null: reads the stored value
};

template <class T>
struct TextProp {
  int prop;
  void (T::*apply)(const QString&);
  QString (T::*live)();
};

template <class T>
class Properties {
 public:
  Properties(std::span<const NumberProp<T>> numbers, std::span<const TextProp<T>> texts)
      : numberTable_(numbers), textTable_(texts) {
    for (const NumberProp<T>& p : numbers) numbers_[p.prop] = p.initial;
  }

  void setNumber(T& self, int prop, double value) {
    const NumberProp<T>* p = findNumber(prop);
    if (!p || (!p->apply && p->live)) return;  // unknown, or read only
    // Every number property is an integer: kept in int32 range, so that the
    // kinds may convert without overflow.
    value = value == value ? std::clamp(value, -2147483647.0, 2147483647.0) : 0;
    numbers_[prop] = value;
    if (p->apply) (self.*p->apply)(value);
  }
  double number(T& self, int prop) {
    const NumberProp<T>* p = findNumber(prop);
    if (!p) return 0;
    return p->live ? (self.*p->live)() : numbers_[prop];
  }
  void setText(T& self, int prop, const QString& value) {
    const TextProp<T>* p = findText(prop);
    if (!p) return;
    texts_[prop] = value;
    if (p->apply) (self.*p->apply)(value);
  }
  QString text(T& self, int prop) {
    const TextProp<T>* p = findText(prop);
    if (!p) return {};
    return p->live ? (self.*p->live)() : texts_[prop];
  }

  bool hasNumber(int prop) const { return findNumber(prop) != nullptr; }
  bool hasText(int prop) const { return findText(prop) != nullptr; }

  // The stored values, for the kind's own code (no apply step).
  double& stored(int prop) { return numbers_[index(prop)]; }
  QString& storedText(int prop) { return texts_[index(prop)]; }

 private:
  static size_t index(int prop) { return prop > 0 && prop < BASIL_PROP_COUNT ? static_cast<size_t>(prop) : 0; }
  const NumberProp<T>* findNumber(int prop) const {
    for (const NumberProp<T>& p : numberTable_) {
      if (p.prop == prop) return &p;
    }
    return nullptr;
  }
  const TextProp<T>* findText(int prop) const {
    for (const TextProp<T>& p : textTable_) {
      if (p.prop == prop) return &p;
    }
    return nullptr;
  }

  std::span<const NumberProp<T>> numberTable_;
  std::span<const TextProp<T>> textTable_;
  std::array<double, BASIL_PROP_COUNT> numbers_{};
  std::array<QString, BASIL_PROP_COUNT> texts_{};
};

}  // namespace basil::qtl
