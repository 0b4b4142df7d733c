// The manual (and the README) say what the program does: they name the dialogs' controls
// as the dialogs show them, and the recovery copy's timing as the program keeps it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <set>

#include "app/logic/RecoverySchedule.h"
#include "editing/windows/FindDialog.h"
#include "editing/windows/ReplaceDialog.h"
#include "printing/windows/PrinterSetupDialog.h"

namespace {

// Reads a file from the source folder as UTF-8; a file that cannot be opened gives an empty
// string, so a missing manual shows up as failed assertions.
QString Read(const char* name) {
    QFile file(QStringLiteral(QUILLORA_SOURCE_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A caption as the manual quotes it: 「置換して次に」 for "置換して次に(&R)".
QString Quoted(const QString& caption) {
    QString text = caption;
    // Removes only a parenthesised one-character mnemonic or a trailing colon: "Find what:"
    // becomes "Find what", while an inline "&Find" keeps its ampersand.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|:$")));
    return QStringLiteral("「") + text + QStringLiteral("」");
}

// The whole numbers of seconds named in the part of text that follows the marker.
std::set<int> Seconds(const QString& text, const QString& marker, const QString& unit) {
    const int at = text.indexOf(marker);
    std::set<int> found;
    if (at < 0) return found;
    const QRegularExpression number(QStringLiteral("(\\d+) ?") + unit);
    // Only the 300 characters from the marker are searched, and the set drops repeats, so "30
    // seconds … 30 seconds" gives {30}; a missing marker gives an empty set, which fails against
    // the program's times.
    for (auto it = number.globalMatch(text.mid(at, 300)); it.hasNext();) found.insert(it.next().captured(1).toInt());
    return found;
}

TEST(ManualText, NamesTheSearchDialogsControlsAsTheyAre) {
    const QString manual = Read("shell/help/Quillora.html");
    ASSERT_FALSE(manual.isEmpty());
    TFindDialog find;
    TReplaceDialog replace;
    // Each button's caption, as the dialog builds it, must appear in the manual in 「」 brackets.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(find.FindNextButton),
                                    static_cast<QAbstractButton*>(find.UpButton),
                                    static_cast<QAbstractButton*>(find.DownButton),
                                    static_cast<QAbstractButton*>(find.WholeWordBox),
                                    static_cast<QAbstractButton*>(find.MatchCaseBox),
                                    static_cast<QAbstractButton*>(replace.FindNextButton),
                                    static_cast<QAbstractButton*>(replace.ReplaceButton),
                                    static_cast<QAbstractButton*>(replace.ReplaceAllButton)})
        EXPECT_TRUE(manual.contains(Quoted(button->text()))) << Quoted(button->text()).toStdString();
}

TEST(ManualText, NamesThePrinterSetupsControlsAsTheyAre) {
    const QString manual = Read("shell/help/Quillora.html");
    TPrinterSetupDialog setup;
    // The window title and the PDF entry's text are checked alongside the controls' own captions.
    QStringList captions{setup.windowTitle(), TPrinterSetupDialog::PdfFileEntry()};
    for (QAbstractButton* b : setup.findChildren<QAbstractButton*>()) captions << b->text();
    for (QGroupBox* g : setup.findChildren<QGroupBox*>()) captions << g->title();
    // Only labels with a buddy are taken, since those name a control.
    for (QLabel* l : setup.findChildren<QLabel*>())
        if (l->buddy() != nullptr) captions << l->text();
    // Fewer than ten captions would mean the children were not found, and the loop below would
    // pass while checking little.
    ASSERT_GE(captions.size(), 10);
    for (const QString& caption : captions)
        EXPECT_TRUE(manual.contains(Quoted(caption))) << Quoted(caption).toStdString();
}

TEST(ManualText, TheRecoveryCopysTimingIsTheProgramsInBoth) {
    // Integer division drops any part second: a value of 30500 ms gives 30. If both values are
    // equal, the set holds one number and the texts must name only that one.
    const std::set<int> program = {static_cast<int>(RecoverySchedule::kQuietMs / 1000),
                                   static_cast<int>(RecoverySchedule::kMaxAgeMs / 1000)};
    EXPECT_EQ(Seconds(Read("shell/help/Quillora.html"), QStringLiteral("まだ書き込まれていない変更があるあいだ"),
                      QStringLiteral("秒")),
              program);
    EXPECT_EQ(Seconds(Read("README.md"), QStringLiteral("Text typed since the last save"),
                      QStringLiteral("seconds")),
              program);
}

}  // namespace
