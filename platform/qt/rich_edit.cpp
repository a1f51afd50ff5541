// Rich edits: a QTextEdit whose document the engine reads and sets whole
// in the form of platform/rich_text.h, and through the selection. Formats
// the program never gave (characters that show the control's font) stay
// without properties of their own, so they follow the control's font.
// What the engine changes raises one change event; what the user types
// raises one per change, as Qt reports it.
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/rich_text.h"

namespace basil::qtl {
namespace {

// Qt fonts have no character set or pitch of the class library's: they
// ride along in properties of the format's own.
constexpr int kCharsetProperty = QTextFormat::UserProperty + 1;
constexpr int kPitchProperty = QTextFormat::UserProperty + 2;

// Engine colours keep red in the low byte, green in the next and blue in the third, so 0x0000FF
// gives QColor(255, 0, 0); the top byte is ignored, and ToBgr writes it as zero.
QColor FromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t ToBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Line breaks of the engine (CR LF, LF, CR) as Qt's, and back.
QString ToQtBreaks(QString text) {
  // CR LF must be replaced before lone CR: the other order would turn "a\r\nb" into "a\n\nb", two
  // breaks instead of one.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}
// Qt's text can mark breaks with the paragraph or line separator. All three forms become LF first,
// then each LF becomes CR LF, so "a", U+2029, "b" comes out as "a\r\nb" before the CP1252
// conversion.
std::string FromQtText(QString text) {
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return ToCp1252(text);
}

// An empty name or a size of zero or less leaves that property unset, so it still follows the
// control's font. Style bits, colour, charset and pitch are always written once the format is the
// program's own.
QTextCharFormat ToQt(const rich::Format& f) {
  QTextCharFormat q;
  if (!f.own) return q;
  if (!f.name.empty()) q.setFontFamilies({FromCp1252(f.name)});
  if (f.size > 0) q.setFontPointSize(f.size);
  q.setFontWeight(f.style & rich::kBold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.style & rich::kItalic);
  q.setFontUnderline(f.style & rich::kUnderline);
  q.setFontStrikeOut(f.style & rich::kStrikeOut);
  q.setForeground(FromBgr(f.color));
  q.setProperty(kCharsetProperty, f.charset);
  q.setProperty(kPitchProperty, f.pitch);
  return q;
}

class RichEdit final : public Control {
 public:
  // The QTextEdit is handed to Control, and the edit() and doc() accessors reach it only through
  // widget_.
  explicit RichEdit(BasilHandle handle) : Control(handle, new QTextEdit()), props_(kNumbers, kTexts) {
    // Pasted text comes without its formats, as the engine's clipboard
    // members give it.
    edit()->setAcceptRichText(false);
    // Tab moving the focus matches the default of 0 for BASIL_PROP_WANT_TABS in kNumbers.
    edit()->setTabChangesFocus(true);
    QObject::connect(edit(), &QTextEdit::textChanged, edit(), [this] {
      // Changes made through changed() or setDocument keep applying_ set and raise their own
      // single event, so only the user's edits pass this test.
      if (!applying_) Guard([&] { Raise(this->handle(), BASIL_EV_CHANGE); });
    });
    QObject::connect(edit(), &QTextEdit::cursorPositionChanged, edit(), [this] {
      // Moving the caret drops a typing format set by selFont, so the next inserted text takes the
      // format found at the new position.
      if (!applying_) typingSet_ = false;
    });
  }

  QTextEdit* edit() { return static_cast<QTextEdit*>(widget_); }
  QTextDocument* doc() { return edit()->document(); }
  // characterCount includes the final paragraph separator, so "abc" counts 4 and the last position
  // a caret can take is 3; std::max keeps the result at 0 or above.
  int end() { return std::max(0, doc()->characterCount() - 1); }

  // ---- Text ----
  QString text() { return FromCp1252(FromQtText(doc()->toRawText())); }
  // Plain text shows the control's font, left aligned, whatever the
  // document had before (Qt's own setPlainText would keep the format at
  // the caret).
  void applyText(const QString& text) {
    rich::Document d;
    d.SetText(ToCp1252(text));
    setDocument(d);
  }

  // ---- Selection ----
  double selStart() { return edit()->textCursor().selectionStart(); }
  double selLength() {
    const QTextCursor c = edit()->textCursor();
    return c.selectionEnd() - c.selectionStart();
  }
  void applySelStart(double start) { select(static_cast<int>(start), 0); }
  // The start is kept and a negative length becomes 0.
  void applySelLength(double length) { select(static_cast<int>(selStart()), static_cast<int>(std::max(0.0, length))); }
  void select(int start, int length) {
    // Both values are clamped into the text: with end() at 3, select(5, 4) becomes start 3, length
    // 0, and select(1, 10) becomes length 2.
    start = std::clamp(start, 0, end());
    length = std::clamp(length, 0, end() - start);
    QTextCursor c(doc());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    applying_ = true;
    edit()->setTextCursor(c);
    applying_ = false;
    // Setting the selection from the engine drops any typing format, as a caret move by the user
    // does.
    typingSet_ = false;
  }
  QString selText() { return FromCp1252(FromQtText(edit()->textCursor().selectedText())); }
  // The text takes the format set for it, or the one at the selection's
  // start (the character's before it; at a paragraph's start the one's
  // after it), as the null layer does.
  void applySelText(const QString& text) {
    changed([&] {
      QTextCursor c = edit()->textCursor();
      QTextCursor probe(doc());
      probe.setPosition(c.selectionStart());
      // A cursor without a selection reports the format of the character before it, or of the
      // first one at a block's start, which gives the rule in the comment above.
      const QTextCharFormat format = typingSet_ ? typing_ : probe.charFormat();
      // Converting the breaks to LF lets insertText split the text into new blocks.
      c.insertText(ToQtBreaks(text), format);
      edit()->setTextCursor(c);
    });
    // Inserting marks the document modified, whereas setDocument clears the flag.
    doc()->setModified(true);
  }

  // ---- Formats ----
  void selFont(std::span<const int32_t> a, BasilBytes name) {
    // The numbers are size, colour, style, charset and pitch, in that order; a call with fewer
    // than five does nothing.
    if (a.size() < 5) return;
    rich::Format f;
    f.own = true;
    f.name.assign(name.data ? name.data : "", name.size);
    f.size = a[0], f.color = a[1];
    f.style = static_cast<uint8_t>(a[2]), f.charset = static_cast<uint8_t>(a[3]), f.pitch = static_cast<uint8_t>(a[4]);
    const QTextCharFormat q = ToQt(f);
    QTextCursor c = edit()->textCursor();
    applying_ = true;
    if (c.hasSelection()) {
      // setCharFormat replaces the selection's format outright rather than merging into it.
      c.setCharFormat(q);
    } else {
      typing_ = q;
      typingSet_ = true;
      // With no selection, the format is kept for the next applySelText and also set as the format
      // the user types with.
      edit()->setCurrentCharFormat(q);
    }
    applying_ = false;
  }
  double alignment() {
    QTextCursor c(doc());
    c.setPosition(edit()->textCursor().selectionStart());
    // The alignment is read from the block at the selection's start; justified text or unknown
    // alignments read as left.
    const Qt::Alignment a = c.blockFormat().alignment();
    return a & Qt::AlignRight ? rich::kRight : a & Qt::AlignHCenter ? rich::kCenter : rich::kLeft;
  }
  void applyAlignment(double value) {
    // Values other than right or center give left; mergeBlockFormat applies it to every block the
    // selection touches.
    const auto a = static_cast<int>(value);
    QTextBlockFormat f;
    f.setAlignment(a == rich::kRight ? Qt::AlignRight : a == rich::kCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    QTextCursor c = edit()->textCursor();
    applying_ = true;
    c.mergeBlockFormat(f);
    applying_ = false;
  }

  // ---- The whole document ----
  rich::Format formatOf(const QTextCharFormat& q) {
    rich::Format f;
    // Charset and pitch are missing from this list, so a format holding only those counts as not
    // the program's own.
    static constexpr int kOwn[] = {QTextFormat::FontFamilies, QTextFormat::FontPointSize, QTextFormat::FontWeight,
                                   QTextFormat::FontItalic, QTextFormat::TextUnderlineStyle,
                                   QTextFormat::FontStrikeOut, QTextFormat::ForegroundBrush};
    for (int p : kOwn) f.own = f.own || q.hasProperty(p);
    if (!f.own) return f;
    const QStringList families = q.fontFamilies().toStringList();
    if (!families.isEmpty()) f.name = ToCp1252(families.first());
    // std::lround rounds halves away from zero, so 14.5 points give 15.
    if (q.hasProperty(QTextFormat::FontPointSize)) f.size = static_cast<int32_t>(std::lround(q.fontPointSize()));
    // Without a colour of its own, the run reports the palette's text colour.
    f.color = ToBgr(q.hasProperty(QTextFormat::ForegroundBrush) ? q.foreground().color()
                                                                 : edit()->palette().color(QPalette::Text));
    // Any weight of at least Bold counts as bold: 900 does, 600 does not.
    f.style = (q.fontWeight() >= QFont::Bold ? rich::kBold : 0) | (q.fontItalic() ? rich::kItalic : 0) |
              (q.fontUnderline() ? rich::kUnderline : 0) | (q.fontStrikeOut() ? rich::kStrikeOut : 0);
    if (q.hasProperty(kCharsetProperty)) f.charset = static_cast<uint8_t>(q.intProperty(kCharsetProperty));
    if (q.hasProperty(kPitchProperty)) f.pitch = static_cast<uint8_t>(q.intProperty(kPitchProperty));
    return f;
  }
  QString richText() {
    std::vector<rich::Paragraph> paragraphs;
    for (QTextBlock b = doc()->begin(); b.isValid(); b = b.next()) {
      rich::Paragraph p;
      const Qt::Alignment a = b.blockFormat().alignment();
      p.alignment = a & Qt::AlignRight ? rich::kRight : a & Qt::AlignHCenter ? rich::kCenter : rich::kLeft;
      // Each fragment is a stretch of one format, so a paragraph becomes one run per change of
      // format.
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid()) p.runs.push_back({FromQtText(fragment.text()), formatOf(fragment.charFormat())});
      }
      paragraphs.push_back(std::move(p));
    }
    return FromCp1252(rich::Document::FromParagraphs(paragraphs).Encode());
  }
  void applyRichText(const QString& bytes) {
    rich::Document d;
    // Input that fails to decode leaves the document as it was and raises no change event.
    if (rich::Document::Decode(ToCp1252(bytes), d)) setDocument(d);
  }
  void setDocument(const rich::Document& d) {
    changed([&] {
      edit()->clear();
      QTextCursor c(doc());
      bool first = true;
      for (const rich::Paragraph& p : d.Paragraphs()) {
        // clear() leaves one empty block, which serves the first paragraph; each later paragraph
        // opens a new one with empty formats.
        if (!first) c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        QTextBlockFormat f;
        f.setAlignment(p.alignment == rich::kRight ? Qt::AlignRight : p.alignment == rich::kCenter ? Qt::AlignHCenter : Qt::AlignLeft);
        c.setBlockFormat(f);
        // The block's character format is reset so that an empty paragraph carries no format of
        // its own.
        c.setBlockCharFormat(QTextCharFormat());
        for (const rich::Run& r : p.runs) c.insertText(FromCp1252(r.text), ToQt(r.format));
      }
      // The caret goes to the start, and the flag is cleared because a document set whole counts
      // as unmodified.
      edit()->setTextCursor(QTextCursor(doc()));
      doc()->setModified(false);
    });
  }

  // ---- Plain properties ----
  void applyReadOnly(double on) { edit()->setReadOnly(on != 0); }
  double modified() { return doc()->isModified(); }
  void applyModified(double on) { doc()->setModified(on != 0); }
  void applyWordWrap(double on) { edit()->setLineWrapMode(on != 0 ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }
  void applyScrollBars(double) { applyBars(); }
  void applyBars() {
    // Both stored properties are read here, so either one can share this single apply. Bit 1 is
    // the horizontal bar and bit 2 the vertical, so 3 gives both. A nonzero hide value, the
    // default, shows a bar only when needed; zero shows it always.
    const int bars = static_cast<int>(props_.stored(BASIL_PROP_SCROLL_BARS));
    const bool hide = props_.stored(BASIL_PROP_HIDE_SCROLL_BARS) != 0;
    const Qt::ScrollBarPolicy shown = hide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    edit()->setHorizontalScrollBarPolicy(bars & 1 ? shown : Qt::ScrollBarAlwaysOff);
    edit()->setVerticalScrollBarPolicy(bars & 2 ? shown : Qt::ScrollBarAlwaysOff);
  }
  void applyWantTabs(double on) { edit()->setTabChangesFocus(on == 0); }
  void applyBorder(double style) { edit()->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame); }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action != BASIL_ACT_SEL_FONT) return Control::invoke(action, args, text);
    selFont(args, text);
    return 0;
  }
  // Mouse input to a QTextEdit reaches its viewport, so the viewport is listed beside the widget
  // itself.
  std::vector<QWidget*> inputWidgets() override { return {widget_, edit()->viewport()}; }
  bool clicksFromMouse() override { return false; }
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    // An invalid colour restores a white base.
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  // An engine's change of the text: one change event when it is done.
  template <class F>
  void changed(F&& change) {
    // Raising after applying_ is cleared means the textChanged handler stayed silent during the
    // change, so the change yields one event.
    applying_ = true;
    change();
    applying_ = false;
    typingSet_ = false;
    Raise(handle(), BASIL_EV_CHANGE);
  }

  static constexpr NumberProp<RichEdit> kNumbers[] = {
      {BASIL_PROP_SEL_START, 0, &RichEdit::applySelStart, &RichEdit::selStart},
      {BASIL_PROP_SEL_LENGTH, 0, &RichEdit::applySelLength, &RichEdit::selLength},
      {BASIL_PROP_READ_ONLY, 0, &RichEdit::applyReadOnly, nullptr},
      {BASIL_PROP_MODIFIED, 0, &RichEdit::applyModified, &RichEdit::modified},
      {BASIL_PROP_WORD_WRAP, 1, &RichEdit::applyWordWrap, nullptr},
      {BASIL_PROP_SCROLL_BARS, 0, &RichEdit::applyScrollBars, nullptr},
      {BASIL_PROP_HIDE_SCROLL_BARS, 1, &RichEdit::applyScrollBars, nullptr},
      {BASIL_PROP_HIDE_SELECTION, 1, nullptr, nullptr},
      {BASIL_PROP_WANT_TABS, 0, &RichEdit::applyWantTabs, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &RichEdit::applyBorder, nullptr},
      {BASIL_PROP_ALIGNMENT, 0, &RichEdit::applyAlignment, &RichEdit::alignment},
  };
  static constexpr TextProp<RichEdit> kTexts[] = {
      {BASIL_PROP_TEXT, &RichEdit::applyText, &RichEdit::text},
      {BASIL_PROP_SEL_TEXT, &RichEdit::applySelText, &RichEdit::selText},
      {BASIL_PROP_RICH_TEXT, &RichEdit::applyRichText, &RichEdit::richText},
  };
  Properties<RichEdit> props_;
  // Valid only while typingSet_ is true; it is set by selFont when nothing is selected.
  QTextCharFormat typing_;
  bool typingSet_ = false;
  // Set while this code changes the widget, so the signal handlers neither raise events nor drop
  // the typing format.
  bool applying_ = false;
};

}  // namespace

Object* MakeRichEdit(BasilHandle handle) { return new RichEdit(handle); }

}  // namespace basil::qtl
