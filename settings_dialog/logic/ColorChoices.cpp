/*
 * Holds one fixed table of colour choices and hands out either all of it or all but its first
 * entry, so one table serves choosers with and without "なし". ColorChoiceIndex searches whichever
 * view ColorChoices returns, so an index means something only with the same withNone flag.
 */
#include "settings_dialog/logic/ColorChoices.h"

#include <array>

#include "platform/logic/PlatformColor.h"

namespace {

// Sets the top bit and adds n, so System(5) is 0x80000005, a negative int32; no standard or
// extended entry has that bit.
constexpr int32_t System(int n) { return static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(n)); }

// Index 0 must stay the none entry, because ColorChoices drops it by position; System(25) has no
// entry.
constexpr std::array<NamedColor, 51> kChoices{{
    {kPlatformColorNone, "なし"},
    // standard
    {0x000000, "黒"},
    {0x000080, "栗色"},
    {0x008000, "緑"},
    {0x008080, "オリーブ"},
    {0x800000, "濃紺"},
    {0x800080, "紫"},
    {0x808000, "青緑"},
    {0x808080, "灰色"},
    {0xC0C0C0, "銀色"},
    {0x0000FF, "赤"},
    {0x00FF00, "ライム"},
    {0x00FFFF, "黄"},
    {0xFF0000, "青"},
    {0xFF00FF, "赤紫"},
    {0xFFFF00, "水色"},
    {0xFFFFFF, "白"},
    // extended
    {0xC0DCC0, "マネーグリーン"},
    {0xF0CAA6, "スカイブルー"},
    {0xF0FBFF, "クリーム"},
    {0xA4A0A0, "ミディアムグレー"},
    // system
    {System(0), "スクロールバー"},
    {System(1), "デスクトップ"},
    {System(2), "アクティブタイトルバー"},
    {System(3), "非アクティブタイトルバー"},
    {System(4), "メニュー"},
    {System(5), "ウィンドウの背景"},
    {System(6), "ウィンドウの枠"},
    {System(7), "メニューの文字"},
    {System(8), "ウィンドウの文字"},
    {System(9), "タイトルバーの文字"},
    {System(10), "アクティブウィンドウの境界"},
    {System(11), "非アクティブウィンドウの境界"},
    {System(12), "アプリケーションの作業領域"},
    {System(13), "選択項目の背景"},
    {System(14), "選択項目の文字"},
    {System(15), "ボタンの表面"},
    {System(16), "ボタンの影"},
    {System(17), "無効な文字"},
    {System(18), "ボタンの文字"},
    {System(19), "非アクティブタイトルバーの文字"},
    {System(20), "ボタンの強調表示"},
    {System(21), "3D の濃い影"},
    {System(22), "3D の明るい面"},
    {System(23), "ヒントの文字"},
    {System(24), "ヒントの背景"},
    {System(26), "ホットトラック"},
    {System(27), "アクティブタイトルバーのグラデーション"},
    {System(28), "非アクティブタイトルバーのグラデーション"},
    {System(29), "メニューの強調表示"},
    {System(30), "メニューバー"},
}};

}  // namespace

std::span<const NamedColor> ColorChoices(bool withNone) {
    std::span<const NamedColor> all(kChoices);
    // Dropping the first entry shifts every later index down by one: black is 1 with none and 0
    // without.
    return withNone ? all : all.subspan(1);
}

// A linear scan that returns the first match; a value outside the table gives -1.
int ColorChoiceIndex(int32_t value, bool withNone) {
    std::span<const NamedColor> list = ColorChoices(withNone);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value == value) return static_cast<int>(i);
    return -1;
}
