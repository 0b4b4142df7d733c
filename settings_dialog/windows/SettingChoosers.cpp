#include "settings_dialog/windows/SettingChoosers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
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
    QFontDialog dialog(initial, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's dialog has no switch for its effects; the group holding the underline and
    // strike-out boxes is taken out of sight instead.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty()) group->hide();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFont();
}
