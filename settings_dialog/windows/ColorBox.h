// A colour chooser list: the named colours, each with its swatch and name, and a custom
// entry "カスタム..." that opens the colour dialog. A colour the list does not name is
// shown as the custom entry's colour, so every stored colour can be shown and kept.
#pragma once

#include <QComboBox>
#include <cstdint>
#include <optional>

class ColorBox : public QComboBox {
    Q_OBJECT

public:
    // withNone: the list offers "なし" (no colour of its own) as well.
    explicit ColorBox(bool withNone, QWidget* parent = nullptr);

    // Shows color without announcing a change.
    void SetSelected(int32_t color);
    // Shows no colour at all (a greyed chooser).
    void ShowNothing();
    // nullopt when nothing is shown.
    std::optional<int32_t> Selected() const;

    // Greyed: disabled, drawn with the inactive-border colour behind grey text.
    void SetGreyed(bool greyed);
    bool IsGreyed() const { return greyed_; }

signals:
    // The user chose a colour (from the list, or a confirmed custom colour).
    void Changed(int32_t color);

private:
    void OnActivated(int index);
    void SetCustomColor(int32_t color);

    bool withNone_;
    bool greyed_ = false;
    int shownIndex_ = -1;
};
