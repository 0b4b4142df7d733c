/*
 * Checks the about box from outside: its fixed texts and font sizes, its fixed size and window
 * buttons, the icon it shows, the link that hands the maker's page to a RecordingOpener, and the
 * three ways of closing it. Each test builds its own box, and only the link and closing tests show
 * it.
 */
#include "shell/windows/VersionInfoWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "shell/tests/windows/RecordingOpener.h"
#include "shell/windows/ProgramIcon.h"

TEST(AboutBox, ShowsTheProgramsTexts) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Quillora"));
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version 1.18"));
    EXPECT_EQ(box.LastUpdate->text(), QStringLiteral("Last Update : 2004/12/27"));
    EXPECT_FALSE(box.Comments->text().isEmpty());
    EXPECT_TRUE(box.Label2->text().contains(TAboutBox::kMakerPage));
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    // Pixel sizes are compared because the box sets them through DialogFont(12) and
    // DialogFont(16).
    EXPECT_EQ(box.font().pixelSize(), 12);
    EXPECT_EQ(box.ProductName->font().pixelSize(), 16);
}

TEST(AboutBox, IsAFixedWhiteBoxWithACloseBoxOnly) {
    TAboutBox box;
    EXPECT_EQ(box.minimumSize(), box.maximumSize());  // not resizable
    // The designed client size is only a lower bound: the box grows when the layout's size hint is
    // larger, so only >= can hold.
    EXPECT_GE(box.width(), 298);
    EXPECT_GE(box.height(), 171);
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST(AboutBox, ShowsTheProgramsIconAt64Pixels) {
    TAboutBox box;
    const QPixmap shown = box.ProgramIcon->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(64, 64));
    // Drawn, not blank: the picture covers a good part of the square.
    const QImage image = shown.toImage();
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
    // More than a third of the 4096 pixels must be opaque to show something was drawn, and fewer
    // than all of them to show the square is not simply filled.
    EXPECT_GT(opaque, 64 * 64 / 3);
    EXPECT_LT(opaque, 64 * 64);
}

TEST(AboutBox, ProgramIconComesInTheSizesDesktopsAskFor) {
    const QIcon icon = ProgramIcon();
    for (int size : {16, 32, 48, 256}) EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
}

TEST(AboutBox, LinkOpensTheMakersPage) {
    // Made before the box so every Open call in the test is recorded. Its destructor clears the
    // current opener again.
    RecordingOpener opener;
    TAboutBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The label's centre lands on the link, because BuildPanel keeps the label no wider than its
    // text.
    QTest::mouseClick(box.Label2, Qt::LeftButton, Qt::NoModifier, box.Label2->rect().center());
    EXPECT_EQ(opener.opened, QStringList{TAboutBox::kMakerPage});
    EXPECT_TRUE(box.isVisible());  // the box stays open
}

TEST(AboutBox, OkEnterAndEscCloseIt) {
    const std::function<void(TAboutBox&)> closers[] = {
        [](TAboutBox& b) { QTest::mouseClick(b.OKButton, Qt::LeftButton); },
        [](TAboutBox& b) { QTest::keyClick(&b, Qt::Key_Return); },
        [](TAboutBox& b) { QTest::keyClick(&b, Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        TAboutBox box;
        // The closer runs from the event loop that exec starts below, since exec blocks until the
        // box closes.
        QTimer::singleShot(0, &box, [&] { close(box); });
        QTimer guard;  // never hang: a box still open after 5 s is closed and fails the test
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &box, [&box] { box.done(QDialog::Rejected); });
        guard.start(5000);
        box.exec();
        // A guard that is still running shows the closer ended exec, not the 5-second timeout.
        EXPECT_TRUE(guard.isActive()) << "closed only by the guard";
        EXPECT_FALSE(box.isVisible());
    }
}
