/*
 * Builds the memo QFont from SubstituteFace's candidate families, keeping those installed here in
 * their order without duplicates. It marks the font fixed-pitch, with a TypeWriter hint, when the
 * choice asks for that.
 */
#include "platform/windows/MemoFont.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/logic/FaceSubstitution.h"

QFont MemoFont(const QString& face, int pitch) {
    const FaceChoice choice = SubstituteFace(face.toStdString(), pitch);
    QStringList families;
    for (const std::string& f : choice.families) {
        const QString family = QString::fromStdString(f);
        if (QFontDatabase::hasFamily(family) && !families.contains(family)) families << family;
    }
    // A face we do not know keeps its place only when it is fixed-pitch itself.
    if (!choice.known && choice.fixedPitch && !families.isEmpty() && families.first() == face &&
        !QFontDatabase::isFixedPitch(face))
        families.removeFirst();
    // With no installed candidate left, a fixed pitch falls back to the generic monospace family;
    // otherwise the face name stays for Qt to match.
    if (families.isEmpty()) families << (choice.fixedPitch ? QStringLiteral("monospace") : face);

    QFont font;
    font.setFamilies(families);
    font.setFixedPitch(choice.fixedPitch);
    if (choice.fixedPitch) font.setStyleHint(QFont::TypeWriter);
    return font;
}
