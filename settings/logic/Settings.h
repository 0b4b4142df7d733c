// Every setting of the program, one field per key of Quillora.ini, at its default.
//
// Strings hold the settings file's own bytes (Shift_JIS, the system's ANSI code page):
// names and paths travel between the file and memory untouched, and the windows decode
// them for display. Colours use the platform encoding: 0x00BBGGRR, 0x80000000 + n for
// system colour n, 0x1FFFFFFF for none.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int32_t kColorNone = 0x1FFFFFFF;
inline constexpr int32_t kColorWindowText = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t kColorInactiveBorder = static_cast<int32_t>(0x8000000Bu);

// "ＭＳ ゴシック" in Shift_JIS: full-width M and S, a plain space, katakana go-shi-xtu-ku.
inline constexpr char kDefaultFontName[] =
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

struct Settings {
    double Version = 0;
    bool AutoBackUp = false;
    int32_t Interval = 1;
    bool Extension = false;
    int32_t BackupType = 0;
    int32_t BackupGeneration = 10;
    bool GutterVisible = true;
    int32_t GutterWidth = 25;
    bool ShowLineNumbers = false;
    bool ShowRightEdge = true;
    int32_t RightEdge = 80;
    bool AutoIndent = true;
    bool ColumnSelect = false;
    int32_t TabWidth = 4;
    int32_t UndoBuffer = 1024;
    int32_t Font_Color = kColorWindowText;
    int32_t BackColor = 0xFFFFFF;
    int32_t Font_Charset = 128;
    int32_t Font_Height = -13;
    std::string Font_Name = kDefaultFontName;
    int32_t Font_Pitch = 0;
    int32_t Font_Size = 10;
    int32_t LineFontColor = 0xFF0000;
    int32_t LineBackColor = kColorInactiveBorder;
    bool LineFontBold = false;
    bool LineFontItalic = false;
    bool LineFontUnderLine = false;
    int32_t URIFontColor = 0xFF0000;
    int32_t URIBackColor = kColorNone;
    bool URIFontBold = false;
    bool URIFontItalic = false;
    bool URIFontUnderLine = true;
    int32_t RightEdgeColor = 0xC0C0C0;
    bool ThisSideView = false;
    int32_t CursorLineColor = kColorNone;
    int32_t AlphaBlend = 255;
    int32_t ExtraLineSpacing = 0;
    std::string MailName;
    std::string MailAddr;
    std::string Host;
    int32_t SMTPPort = 25;
    std::string AddrFile;  // the program's folder + "Addr.dat" once loaded
    bool CountMultiByte = true;
    int32_t KanaConvType = 1;
    int32_t POPPort = 110;
    bool POPbeforeSMTP = false;
    std::string POPHost;
    std::string POPUsername;
    std::string POPPassword;  // in clear here; only the file holds the protected form
    bool APOP = false;
    int32_t URIVisitedFontColor = 0x800080;
    int32_t URIVisitedBackColor = kColorNone;
    bool URIVisitedFontBold = false;
    bool URIVisitedFontItalic = false;
    bool URIVisitedFontUnderline = true;
    bool WordWrap = true;
    std::array<std::string, 5> FileHistory;
    int32_t SelSearchList = 0;
    // Mail over TLS with a login; their defaults send mail as before.
    int32_t SMTPSecurity = 0;  // 0 none, 1 STARTTLS, 2 TLS from the start
    bool SMTPAuth = false;
    std::string SMTPUsername;
    std::string SMTPPassword;  // in clear here; only the file holds the protected form
    int32_t POPSecurity = 0;  // 0 none, 1 STLS, 2 TLS from the start

    bool operator==(const Settings&) const = default;
};
