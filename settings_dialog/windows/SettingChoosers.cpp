#include "settings_dialog/windows/SettingChoosers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>

namespace {
SettingChoosers* g_override = nullptr;
}

SettingChoosers& SettingChoosers::Current() {
    static QtSettingChoosers real;
    return g_override ? *g_override : real;
}

void SettingChoosers::SetCurrent(SettingChoosers* choosers) { g_override = choosers; }

std::optional<QColor> QtSettingChoosers::ChooseColor(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtSettingChoosers::ChooseFont(QWidget* parent, const QFont& initial) {
    // A Windows face name stands for a font of ours: the dialog shows the face in use.
    QFont shown = initial;
    shown.setFamily(QFontInfo(initial).family());
    QFontDialog dialog(shown, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's dialog has no switch for its effects; the group holding the underline and
    // strike-out boxes is taken out of sight instead.
    // The sample beside it keeps the height the two shared, or its text is squeezed away.
    int height = 0;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty()) {
            height = group->sizeHint().height();
            group->hide();
        }
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (group->findChildren<QCheckBox*>().isEmpty()) group->setMinimumHeight(height);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFont();
}
