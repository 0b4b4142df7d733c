// The print component: takes the editor's text and looks, lays them out on a printer's
// pages and prints them. The preview draws the same pages.
#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QSizeF>
#include <memory>
#include <set>
#include <string>

#include "printing/logic/PageLayout.h"
#include "printing/logic/PrintSettings.h"

class QPainter;
class QPrinter;
class SynEdit;

// What printing takes from the editor; later edits do not reach it.
struct PrintSource {
    struct Style {
        QColor fore, back;  // back invalid: none
        bool bold = false, italic = false, underline = false;
    };
    std::string text;  // Shift_JIS, CR LF between lines
    QFont font;
    Style plain, uri, visitedUri;
    std::set<std::string> visited;
    int tabWidth = 8;
    bool selectionAvailable = false;  // taken, never used: the whole text is printed
};

// One layout of a taken text for one printer and one set of print settings. It keeps
// what it draws, so a later take of the editor does not change pages already shown.
class PrintLayout {
public:
    // Throws printing::LayoutError when the page has no room for the text.
    PrintLayout(std::shared_ptr<const PrintSource> source, const printing::PrintSettings& settings,
                const QPageLayout& page, int resolution);
    ~PrintLayout();

    int PageCount() const { return pages_->PageCount(); }
    QSizeF PageSize() const { return pageSize_; }  // in printer pixels
    QSizeF PageSizeMm() const { return pageSizeMm_; }
    int Resolution() const { return resolution_; }
    // Draws a page (1-based) in printer pixels, paper corner at the origin.
    void PaintPage(QPainter& painter, int page) const;

private:
    QFont FontFor(const PrintSource::Style& style) const;
    void PaintRow(QPainter& painter, const printing::Row& row, double y) const;

    std::shared_ptr<const PrintSource> source_;
    printing::PrintSettings settings_;
    int resolution_;
    QSizeF pageSize_, pageSizeMm_;
    QFont font_;
    double ascent_ = 0, lineHeight_ = 0;
    double left_ = 0, top_ = 0, textLeft_ = 0, textWidth_ = 0, textHeight_ = 0, gutterWidth_ = 0;
    std::unique_ptr<printing::PageLayout> pages_;
};

class SynEditPrint {
public:
    SynEditPrint();

    printing::PrintSettings Settings;

    // Takes the editor's font, tab width, URI looks, text and selection state.
    void SetSynEdit(const SynEdit& editor);
    // The same with the editor's text given as the lines it holds, each followed by CR LF
    // (the memo's own byte form, which the window keeps at hand): a large memo is then
    // not read out of the editor again.
    void SetSynEdit(const SynEdit& editor, std::string text);
    // The pages for this printer's paper with the current settings; throws as PrintLayout.
    std::unique_ptr<PrintLayout> Layout(const QPrinter& printer) const;
    // Prints every page, the whole run Copies times, under the job name of the titles.
    // Throws std::runtime_error when the layout or the printer fails.
    void Print(QPrinter& printer) const;

private:
    std::shared_ptr<const PrintSource> source_;
};

// The text of some Shift_JIS bytes as printed: bytes without a character of their own
// show as the editor shows them ("x81").
QString PrintableText(std::string_view sjis);
