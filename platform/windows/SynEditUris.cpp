// URIs in the text: styled by the container lexer, opened by a click.
#include "platform/logic/UriScanner.h"
#include "platform/windows/SynEdit.h"

// ---- URI styling -------------------------------------------------------------------------

void SynEdit::OnStyleNeeded(int position) {
    int first = static_cast<int>(
        SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETENDSTYLED)));
    int last = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<long>(position)));
    for (int line = first; line <= last; ++line) StyleLine(line);
}

void SynEdit::StyleLine(int line) {
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    long contentEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long lineEnd = line + 1 < LineCount() ? SendScintilla(SCI_POSITIONFROMLINE, line + 1) : DocLength();
    std::string text = RangeUtf8(start, contentEnd);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0x1fL);
    long at = 0;
    for (const uri::Match& m : uri::FindUris(text)) {
        if (static_cast<long>(m.start) > at)
            SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(m.start - at), kStyleText);
        bool seen = visited_.count(text.substr(m.start, m.length)) != 0;
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(m.length),
                      seen ? kStyleVisitedUri : kStyleUri);
        at = static_cast<long>(m.start + m.length);
    }
    if (lineEnd - start > at)
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(lineEnd - start - at), kStyleText);
}

bool SynEdit::ActivateUriAt(const QPoint& point) {
    long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x()),
                             static_cast<long>(point.y()));
    if (pos < 0) return false;
    long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    std::string text = RangeUtf8(start, SendScintilla(SCI_GETLINEENDPOSITION, line));
    long column = pos - start;
    for (const uri::Match& m : uri::FindUris(text)) {
        if (column < static_cast<long>(m.start) || column >= static_cast<long>(m.start + m.length))
            continue;
        std::string found = text.substr(m.start, m.length);
        visited_.insert(found);
        SendScintilla(SCI_STARTSTYLING, 0UL, 0x1fL);  // restyle: every copy turns visited
        update();
        emit UriActivated(QString::fromUtf8(uri::TargetFor(found, m.kind)));
        return true;
    }
    return false;
}

