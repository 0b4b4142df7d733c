// The paper the printer setup selects when a printer is chosen.
#include "printing/logic/PaperChoice.h"

#include <gtest/gtest.h>

using printing::PaperToSelect;

namespace {

TEST(PaperChoice, KeepsThePaperInUseElseThePrintersDefaultElseItsFirst) {
    const std::vector<std::string> papers = {"Letter", "A4", "A5", "B5"};
    const struct {
        const char* inUse;
        const char* printerDefault;
        int expected;
    } cases[] = {
        {"A5", "A4", 2},     // the new printer has the paper in use
        {"A3", "A4", 1},     // it has not: its own default
        {"A3", "Legal", 0},  // nor that: its first
        {"", "B5", 3},       // nothing in use yet
        {"", "", 0},
        {"a5", "A4", 1},     // names are compared exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperToSelect(papers, c.inUse, c.printerDefault), c.expected)
            << c.inUse << " / " << c.printerDefault;
}

TEST(PaperChoice, APrinterWithoutPaperSelectsNothing) {
    EXPECT_EQ(PaperToSelect({}, "A4", "A4"), -1);
}

}  // namespace
