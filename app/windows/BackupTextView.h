// The lower half of the backups window: the chosen backup's differences from the memo,
// folded as `diff -u` folds them (removed and added lines marked by colour and sign, the
// line numbers of both texts beside them), or the whole backup, in the memo's font.
//
// Only the rows in sight are decoded and painted, so a backup of any size scrolls at once.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <memory>

#include "app/logic/BackupComparer.h"

class BackupTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Mode { Differences, Whole };

    explicit BackupTextView(QWidget* parent = nullptr);

    void SetTextFont(const QFont& font);
    void SetTabWidth(int columns);
    // What to show; a null shown (or one without a backup) leaves the note alone in sight.
    void Show(std::shared_ptr<const BackupComparer::Shown> shown, Mode mode);
    // A line of its own in place of the text (reading, unreadable, no backups).
    void SetNote(const QString& note);
    const QString& Note() const { return note_; }

    // The rows as text, a sign before each as the view draws it: "@@" rows, " ", "-", "+";
    // the whole backup without signs.
    int RowCount() const;
    QString RowText(int row) const;
    // The first row in sight.
    int TopRow() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct RowLook {
        linediff::RowKind kind;
        bool whole;
        QString oldNumber, newNumber;  // 1-based, empty where the row has none
        QChar sign;
        std::string_view bytes;        // Shift_JIS
        QString header;                // hunk rows
    };
    RowLook LookOf(int row) const;
    QString HunkText(const linediff::Hunk& hunk) const;
    void UpdateScrollBars();
    int RowHeight() const;
    int NumberWidth() const;
    int TextLeft() const;
    // Draws Shift_JIS text from x: tabs to their stops, escapes as boxed labels.
    void DrawBytes(QPainter& p, int x, int baseline, std::string_view bytes) const;

    QFont font_;
    int tabWidth_ = 4;
    Mode mode_ = Mode::Differences;
    std::shared_ptr<const BackupComparer::Shown> shown_;
    QString note_;
};
