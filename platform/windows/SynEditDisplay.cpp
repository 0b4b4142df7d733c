// Display settings: styles and colours, the gutter, the right edge, scroll bars, wrapping.
#include <algorithm>

#include "platform/windows/SynEdit.h"

// ---- looks --------------------------------------------------------------------------------

namespace {

// Writes every attribute of one Scintilla style from a Look; the background falls back to
// fallbackBack only when look.back is not a valid colour.
void SetStyle(const SynEdit& e, int style, const SynEdit::Look& look, const QColor& fallbackBack) {
    QByteArray family = look.font.family().toUtf8();
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, style, family.constData());
    // A font sized in pixels has no positive point size, so pixels are scaled by 0.75 (16 px gives
    // 12 pt); Scintilla takes hundredths of a point, so 12 pt is sent as 1200.
    double points = look.font.pointSizeF() > 0 ? look.font.pointSizeF()
                                              : look.font.pixelSize() * 0.75;
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, style,
                    static_cast<long>(points * 100));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, style, static_cast<long>(look.bold));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, style, static_cast<long>(look.italic));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETUNDERLINE, style,
                    static_cast<long>(look.underline));
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, look.fore);
    e.SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, style,
                    look.back.isValid() ? look.back : fallbackBack);
}

}  // namespace

void SynEdit::SetTextLook(const Look& look) {
    textLook_ = look;
    SetStyle(*this, STYLE_DEFAULT, look, look.back);
    // STYLECLEARALL copies STYLE_DEFAULT into every style, which is why the default is set first
    // and why the URI and gutter styles must be set again afterwards (see SetTextFont).
    SendScintilla(SCI_STYLECLEARALL);
    SetStyle(*this, kStyleText, look, look.back);
    SendScintilla(SCI_SETCARETFORE, look.fore);
    SetPreeditIndicatorLooks();  // underlined in the text's colour
    UpdateGutterWidth();
}

void SynEdit::SetUriLook(int style, const Look& look) {
    (style == kStyleVisitedUri ? visitedLook_ : uriLook_) = look;
    // Scintilla keeps colours as 0x00BBGGRR.
    const long raw = SendScintilla(SCI_STYLEGETBACK, kStyleText);
    // Unpacks the text style's background: raw 0x00336699 gives red 0x99, green 0x66, blue 0x33,
    // so a URI with no background of its own matches the text behind it.
    const QColor textBack(raw & 0xFF, (raw >> 8) & 0xFF, (raw >> 16) & 0xFF);
    SetStyle(*this, style, look, textBack);
    // Hotspot behaviour is turned off for URI styles.
    SendScintilla(SCI_STYLESETHOTSPOT, style, 0L);
}

void SynEdit::SetTextFont(const QFont& font) {
    // The URI, visited and gutter looks are copied before SetTextLook, because its clear-all would
    // wipe their styles and they are reapplied from these copies.
    Look text = textLook_, uri = uriLook_, visited = visitedLook_;
    text.font = uri.font = visited.font = font;
    text.bold = font.bold();  // the styles take their emphasis from the look, not the font
    text.italic = font.italic();
    for (Look* l : {&uri, &visited}) {
        // URI looks keep their own bold or italic and add the font's, while the text look takes
        // the font's alone.
        l->bold = l->bold || font.bold();
        l->italic = l->italic || font.italic();
    }
    const Look gutter = gutterLook_;
    SetTextLook(text);  // resets every style to the text's, so the others are set again
    SetUriLook(kStyleUri, uri);
    SetUriLook(kStyleVisitedUri, visited);
    SetGutterLook(gutter);
}

void SynEdit::SetGutterLook(const Look& look) {
    gutterLook_ = look;
    SetStyle(*this, STYLE_LINENUMBER, look, look.back);
    // Margin 0's background is light grey when the gutter look has no valid background.
    SendScintilla(SCI_SETMARGINBACKN, 0, look.back.isValid() ? look.back : QColor(Qt::lightGray));
    UpdateGutterWidth();
}

void SynEdit::SetSelectionColors(const QColor& fore, const QColor& back) {
    SendScintilla(SCI_SETSELFORE, 1, fore);
    SendScintilla(SCI_SETSELBACK, 1, back);
}

void SynEdit::SetCaretLineColor(const QColor& color) {
    // An invalid colour hides the caret line; a valid one shows it in that colour.
    SendScintilla(SCI_SETCARETLINEVISIBLE, color.isValid() ? 1 : 0);
    if (color.isValid()) SendScintilla(SCI_SETCARETLINEBACK, color);
}

void SynEdit::SetRightEdgeColor(const QColor& color) { SendScintilla(SCI_SETEDGECOLOUR, color); }

void SynEdit::SetRightEdgeColumn(int column) {
    // A column of zero or less turns the edge off, and the column sent is clamped to 0 (-5 becomes
    // 0).
    SendScintilla(SCI_SETEDGEMODE, column > 0 ? EDGE_LINE : EDGE_NONE);
    SendScintilla(SCI_SETEDGECOLUMN, std::max(column, 0));
}

void SynEdit::SetExtraLineSpacing(int pixels) {
    // The odd pixel goes below the line: 5 pixels give ascent 2 and descent 3.
    SendScintilla(SCI_SETEXTRAASCENT, pixels / 2);
    SendScintilla(SCI_SETEXTRADESCENT, pixels - pixels / 2);
}

void SynEdit::SetColumnSelect(bool on) { columnSelect_ = on; }

void SynEdit::SetScrollBars(ScrollBars bars) {
    scrollBars_ = bars;
    ApplyScrollBars();
}

void SynEdit::ApplyScrollBars() {
    // Both shows both bars, None shows neither, and any other value shows only the vertical bar.
    SendScintilla(SCI_SETHSCROLLBAR, scrollBars_ == ScrollBars::Both ? 1 : 0);
    SendScintilla(SCI_SETVSCROLLBAR, scrollBars_ == ScrollBars::None ? 0 : 1);
}

void SynEdit::SetWordWrap(bool on) {
    wordWrap_ = on;
    SendScintilla(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE);
}

void SynEdit::SetGutter(bool visible, int width, bool lineNumbers) {
    gutterVisible_ = visible;
    // Hiding keeps the stored width and number setting, so showing it again without new values
    // restores them.
    if (visible) {
        gutterWidth_ = width;
        gutterLineNumbers_ = lineNumbers;
    }
    SendScintilla(SCI_SETMARGINTYPEN, 0, gutterLineNumbers_ ? SC_MARGIN_NUMBER : SC_MARGIN_COLOUR);
    UpdateGutterWidth();
}

void SynEdit::SetGutterDigitCount(int digits) {
    // At least one digit is measured, so a count of 0 or less becomes 1.
    gutterDigits_ = std::max(1, digits);
    UpdateGutterWidth();
}

void SynEdit::UpdateGutterWidth() {
    if (!gutterVisible_) {
        SendScintilla(SCI_SETMARGINWIDTHN, 0, 0L);
        return;
    }
    long width = gutterWidth_;
    if (gutterLineNumbers_) {
        // With line numbers, the width is that of a run of nines in the line-number style plus 10
        // pixels, but never below gutterWidth_: three digits measuring 21 px give 31 unless
        // gutterWidth_ is larger.
        std::string digits(static_cast<std::size_t>(gutterDigits_), '9');
        long text = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, digits.c_str());
        width = std::max(width, text + 10);
    }
    SendScintilla(SCI_SETMARGINWIDTHN, 0, width);
}

