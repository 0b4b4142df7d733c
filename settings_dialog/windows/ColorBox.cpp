/*
 * Builds a combo box of colour swatches. Entry 0 is a custom entry whose value and icon are
 * rewritten in place; the named colours from ColorChoices follow it. SetSelected maps a stored
 * colour to its row, or loads it into the custom entry. OnActivated opens the colour chooser for
 * the custom entry and emits Changed only for a kept choice. shownIndex_ remembers the last row
 * shown, so a cancelled chooser can go back to it.
 */
#include "settings_dialog/windows/ColorBox.h"

#include <QPainter>
#include <QPixmap>

#include "settings/logic/Settings.h"
#include "platform/windows/Colors.h"
#include "settings_dialog/logic/ColorChoices.h"
#include "settings_dialog/windows/SettingChoosers.h"

namespace {

// Because this entry comes first, a named colour sits one row below its ColorChoiceIndex; for
// example, named index 2 is shown at row 3.
constexpr int kCustomIndex = 0;  // the list's first entry, before the named colours

const QString kCustomCaption = QStringLiteral("カスタム...");

// Returns a 16×12 icon with a black outline, filled when ToQColor gives a valid QColor. An invalid
// colour gets a diagonal line instead of a fill.
QIcon Swatch(int32_t color, const QPalette& palette) {
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QColor fill = ToQColor(color, palette);
    if (fill.isValid()) painter.fillRect(pixmap.rect(), fill);
    painter.setPen(Qt::black);
    // Shrinking the rectangle by one keeps the outline's right and bottom edges inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    if (!fill.isValid()) painter.drawLine(0, 11, 15, 0);  // no colour: struck through
    return QIcon(pixmap);
}

// Packs red into the low byte, green into the next and blue into the third; for example, (255,
// 128, 0) gives 0x0080FF.
int32_t ToPlatformColor(const QColor& c) {
    return static_cast<int32_t>(c.red() | c.green() << 8 | c.blue() << 16);
}

}  // namespace

ColorBox::ColorBox(bool withNone, QWidget* parent) : QComboBox(parent), withNone_(withNone) {
    // The custom entry starts with data 0 and its swatch until SetCustomColor replaces both.
    addItem(Swatch(0, palette()), kCustomCaption, 0);
    for (const NamedColor& c : ColorChoices(withNone))
        addItem(Swatch(c.value, palette()), QString::fromUtf8(c.name), c.value);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::activated, this, &ColorBox::OnActivated);
}

void ColorBox::SetCustomColor(int32_t color) {
    setItemData(kCustomIndex, color);
    setItemIcon(kCustomIndex, Swatch(color, palette()));
}

void ColorBox::SetSelected(int32_t color) {
    // A negative index means the list has no name for this colour, so it is kept as the custom
    // colour instead.
    int index = ColorChoiceIndex(color, withNone_);
    if (index >= 0) {
        shownIndex_ = index + 1;
    } else {
        SetCustomColor(color);
        shownIndex_ = kCustomIndex;
    }
    setCurrentIndex(shownIndex_);
}

void ColorBox::ShowNothing() {
    shownIndex_ = -1;
    setCurrentIndex(-1);
}

std::optional<int32_t> ColorBox::Selected() const {
    // The index is -1 after ShowNothing, or before anything has been selected.
    if (currentIndex() < 0) return std::nullopt;
    return currentData().toInt();
}

void ColorBox::OnActivated(int index) {
    if (index == kCustomIndex) {
        // The chooser opens on the colour the custom entry currently holds.
        QColor initial = ToQColor(itemData(kCustomIndex).toInt(), palette());
        std::optional<QColor> chosen = SettingChoosers::Current().ChooseColor(this, initial);
        if (!chosen) {  // cancelled: the colour shown before stays
            // The activated signal has already moved the current row to the custom entry;
            // restoring shownIndex_ undoes that move.
            setCurrentIndex(shownIndex_);
            return;
        }
        SetCustomColor(ToPlatformColor(*chosen));
    }
    // Changed is emitted only from user activation, so SetSelected's setCurrentIndex never
    // announces a change.
    shownIndex_ = index;
    emit Changed(itemData(index).toInt());
}

void ColorBox::SetGreyed(bool greyed) {
    greyed_ = greyed;
    setEnabled(!greyed);
    if (!greyed) {
        // A default-constructed QPalette drops the grey colours set below.
        setPalette(QPalette());  // the window and window-text colours again
        return;
    }
    QPalette grey = palette();
    const QColor back = ToQColor(kColorInactiveBorder, grey);
    // All three colour groups are set, because setEnabled(false) above draws from the Disabled
    // group and the window may also be active or inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        grey.setColor(group, QPalette::Button, back);
        grey.setColor(group, QPalette::Base, back);
        grey.setColor(group, QPalette::Window, back);
        grey.setColor(group, QPalette::ButtonText, Qt::gray);
        grey.setColor(group, QPalette::Text, Qt::gray);
    }
    setPalette(grey);
}
