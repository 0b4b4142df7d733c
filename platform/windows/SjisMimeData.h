// What the editor puts on the clipboard: the Unicode text other programs read and, under
// a private type, the exact Shift_JIS bytes the program pastes back. Both are made only
// when someone asks for them, so copying a large selection costs a copy of its text.
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <string>

class SjisMimeData : public QMimeData {
    Q_OBJECT

public:
    static const QString kSjisType;  // the private type of the exact bytes

    // utf8: the editor's display text; the last `cut` bytes of its Shift_JIS form are
    // not part of what was copied (a selection that ends inside a character).
    SjisMimeData(std::string utf8, std::size_t cut, bool rectangular);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    const std::string& Bytes() const;

    std::string utf8_;
    std::size_t cut_;
    bool rectangular_;
    mutable std::string bytes_;
    mutable bool encoded_ = false;
};
