// Test entry for window tests: one QApplication for the whole run, offscreen by default.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The tests see no printer of the machine, so that pages come out the same everywhere;
    // only a CUPS server a test starts itself, named by QUILLORA_TEST_CUPS_SERVER.
    const char* own = ::getenv("QUILLORA_TEST_CUPS_SERVER");
    ::setenv("CUPS_SERVER", own ? own : "/nonexistent/quillora-tests/cups.sock", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
