// The null layer's rich edits: the document, the selection within it, the
// format of what is typed next, and the keys a user types. What the engine
// sets raises one change event, as what the user types does.
#include <algorithm>

#include "platform/null_layer.h"

namespace basil::nulll {
namespace {

int32_t Start(const Node& n) { return static_cast<int32_t>(n.numbers[BASIL_PROP_SEL_START]); }
int32_t Length(const Node& n) { return static_cast<int32_t>(n.numbers[BASIL_PROP_SEL_LENGTH]); }

// Clamps the start to 0..document length and the length to what remains after it, so with a
// 10-long document Select(n, 8, 5) gives start 8, length 2. Every selection change drops a pending
// typing format.
void Select(Node& n, int32_t start, int32_t length) {
  start = std::clamp(start, 0, n.doc.Length());
  n.numbers[BASIL_PROP_SEL_START] = start;
  n.numbers[BASIL_PROP_SEL_LENGTH] = std::clamp(length, 0, n.doc.Length() - start);
  n.typingSet = false;
}

// The selection replaced by text, typed in the format set for it or the
// one at the caret; the caret follows the text.
void Type(BasilHandle h, Node& n, const std::string& text) {
  // The caret's new place is measured from the document, not from text.size(): with length 10, a
  // selection of 3 at 2 and "ab" typed, before is 7, the result is 9, and the caret goes to 2 + 9
  // - 7 = 4.
  const int32_t start = Start(n), length = Length(n);
  // A set typing format serves one edit only, because the Select below clears typingSet.
  const rich::Format format = n.typingSet ? n.typing : n.doc.FormatAt(start);
  const int32_t before = n.doc.Length() - length;
  n.doc.Replace(start, length, text, format);
  Select(n, start + n.doc.Length() - before, 0);
  n.numbers[BASIL_PROP_MODIFIED] = 1;
  Raise(h, BASIL_EV_CHANGE);
}

}  // namespace

bool RichSetText(BasilHandle h, Node& n, int32_t prop, const std::string& text) {
  if (n.kind != BASIL_KIND_RICH_EDIT) return false;
  switch (prop) {
    case BASIL_PROP_TEXT:
    case BASIL_PROP_RICH_TEXT:
      if (prop == BASIL_PROP_TEXT) n.doc.SetText(text);
      else if (!rich::Document::Decode(text, n.doc)) return true;
      Select(n, 0, 0);
      n.numbers[BASIL_PROP_MODIFIED] = 0;
      Raise(h, BASIL_EV_CHANGE);
      return true;
    // Setting the selected text goes through the same path as typing, so it marks the control
    // modified.
    case BASIL_PROP_SEL_TEXT: Type(h, n, text); return true;
    default: return false;
  }
}

bool RichGetText(Node& n, int32_t prop, std::string& out) {
  if (n.kind != BASIL_KIND_RICH_EDIT) return false;
  switch (prop) {
    case BASIL_PROP_TEXT: out = n.doc.Text(); return true;
    case BASIL_PROP_RICH_TEXT: out = n.doc.Encode(); return true;
    case BASIL_PROP_SEL_TEXT: out = n.doc.TextOf(Start(n), Length(n)); return true;
    default: return false;
  }
}

bool RichSetNumber(Node& n, int32_t prop, double value) {
  if (n.kind != BASIL_KIND_RICH_EDIT) return false;
  // NaN (value != value) becomes 0; other values are clamped to the int32 range before the cast.
  const auto v = value == value ? static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0)) : 0;
  switch (prop) {
    case BASIL_PROP_SEL_START: Select(n, v, 0); return true;
    // A new length keeps the current start and is clamped to what follows it.
    case BASIL_PROP_SEL_LENGTH: Select(n, Start(n), v); return true;
    // The alignment is clamped to 0..2 and applied to the selected range.
    case BASIL_PROP_ALIGNMENT: n.doc.SetAlignment(Start(n), Length(n), static_cast<uint8_t>(std::clamp(v, 0, 2))); return true;
    default: return false;
  }
}

bool RichGetNumber(const Node& n, int32_t prop, double& out) {
  if (n.kind != BASIL_KIND_RICH_EDIT || prop != BASIL_PROP_ALIGNMENT) return false;
  out = n.doc.AlignmentAt(Start(n));
  return true;
}

void RichSelFont(Node& n, const int32_t* a, int32_t count, BasilBytes name) {
  // Needs five numbers: size, color, style, charset and pitch.
  if (n.kind != BASIL_KIND_RICH_EDIT || count < 5) return;
  rich::Format f;
  f.own = true;
  f.name.assign(name.data ? name.data : "", name.size);
  f.size = a[0], f.color = a[1];
  f.style = static_cast<uint8_t>(a[2]), f.charset = static_cast<uint8_t>(a[3]), f.pitch = static_cast<uint8_t>(a[4]);
  // With a selection, the format applies to it at once. With none, it waits as the typing format
  // for the next Type.
  if (Length(n) > 0) {
    n.doc.SetFormat(Start(n), Length(n), f);
  } else {
    n.typing = f;
    n.typingSet = true;
  }
}

void RichKey(BasilHandle h, Node& n, const BasilInput& in) {
  const int32_t start = Start(n), length = Length(n);
  const bool readOnly = n.numbers[BASIL_PROP_READ_ONLY] != 0;
  const char c = in.text.size == 1 ? in.text.data[0] : 0;
  switch (in.key) {
    // With a selection, left and right collapse it to its start or end; otherwise the caret moves
    // one step, and Select stops it at the ends.
    case 0x25: Select(n, length ? start : start - 1, 0); return;            // left
    case 0x27: Select(n, length ? start + length : start + 1, 0); return;   // right
    case 0x24: Select(n, n.doc.ParagraphStart(n.doc.ParagraphAt(start)), 0); return;  // home
    case 0x23: {                                                             // end
      const int32_t p = n.doc.ParagraphAt(start + length);
      Select(n, n.doc.ParagraphStart(p) + n.doc.ParagraphLength(p), 0);
      return;
    }
    default: break;
  }
  // Read-only controls still allow the caret keys above but no edits.
  if (readOnly) return;
  if (in.key == 0x08 || in.key == 0x2E) {  // backspace, delete
    // With no selection, backspace takes the character before the caret and delete the one at it.
    // At the document's start or end nothing changes and no event is raised.
    if (length == 0) {
      const int32_t at = in.key == 0x08 ? start - 1 : start;
      if (at < 0 || at >= n.doc.Length()) return;
      Select(n, at, 1);
    }
    Type(h, n, "");
    return;
  }
  if (in.key == 0x0D) return Type(h, n, "\r\n");
  if (in.key == 0x09) {
    if (n.numbers[BASIL_PROP_WANT_TABS] != 0) Type(h, n, "\t");
    return;
  }
  // Only one-byte text of code 32 or more is typed; longer text and control characters are
  // ignored.
  if (static_cast<unsigned char>(c) >= 32) Type(h, n, std::string(1, c));
}

}  // namespace basil::nulll
