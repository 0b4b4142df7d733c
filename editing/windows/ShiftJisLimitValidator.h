// Holds a line edit to a number of Shift_JIS bytes (the memo's encoding), not characters:
// a kanji takes two of them, an ASCII letter or a half-width katakana one.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

class ShiftJisLimitValidator : public QValidator {
    Q_OBJECT

public:
    ShiftJisLimitValidator(int maxBytes, QObject* parent = nullptr);

    // An edit that would go over the limit keeps as much of what it inserts as fits,
    // cut at a character; an edit of which nothing fits is refused.
    State validate(QString& input, int& pos) const override;

    // Bytes the text takes in the memo's encoding.
    static int ByteLength(const QString& text);

    // Follows the field's cursor and selection: an edit inserts where they stood, which
    // tells the inserted text apart from the text around it.
    void Watch(QLineEdit* field);

private:
    State Cut(QString& input, int& pos, int head, int tail) const;

    int maxBytes_;
    int insertAt_ = -1;         // where the field's next edit inserts; -1 when not watched
    mutable QString accepted_;  // the text as it stood after the last accepted edit
};
