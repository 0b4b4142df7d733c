/*
 * Serves a copied selection in up to three formats, each built only when asked for: the exact
 * Shift_JIS bytes under the private type, decoded text for other programs, and an empty marker for
 * a column selection. Bytes encodes once and caches the result in mutable members, so the const
 * retrieveData can reuse it for both the private type and the text.
 */
#include "platform/windows/SjisMimeData.h"

#include <algorithm>

#include "platform/logic/Cp932.h"

namespace {

const QString kText = QStringLiteral("text/plain");
// QScintilla's mark of a column selection.
const QString kRectangular = QStringLiteral("text/x-qscintilla-rectangular");

}  // namespace

const QString SjisMimeData::kSjisType = QStringLiteral("application/x-quillora-shift-jis");

SjisMimeData::SjisMimeData(std::string utf8, std::size_t cut, bool rectangular)
    : utf8_(std::move(utf8)), cut_(cut), rectangular_(rectangular) {}

QStringList SjisMimeData::formats() const {
    QStringList types{kText, kSjisType};
    if (rectangular_) types << kRectangular;
    return types;
}

bool SjisMimeData::hasFormat(const QString& type) const { return formats().contains(type); }

const std::string& SjisMimeData::Bytes() const {
    if (!encoded_) {
        bytes_ = cp932::encode(utf8_);
        // std::min keeps the subtraction from wrapping: 5 bytes with a cut of 1 keep 4, and a cut
        // of 7 leaves the result empty.
        bytes_.resize(bytes_.size() - std::min(cut_, bytes_.size()));
        encoded_ = true;
    }
    return bytes_;
}

QVariant SjisMimeData::retrieveData(const QString& type, QMetaType preferred) const {
    if (type == kSjisType) return QByteArray::fromStdString(Bytes());
    // Only this type's presence matters; it carries no data.
    if (type == kRectangular) return QByteArray();
    if (type == kText) {
        const std::string text = cp932::decodeForOthers(Bytes());
        // A caller asking for QString gets text; any other caller gets the same text as bytes.
        return preferred.id() == QMetaType::QString ? QVariant(QString::fromStdString(text))
                                                    : QVariant(QByteArray::fromStdString(text));
    }
    return QMimeData::retrieveData(type, preferred);
}
