#include "host/page_history.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_machine.h"

namespace dji {
namespace {

// A machine in mode 12h whose pages are told apart by the attribute of their first pixel.
struct Charting : test::TestMachine {
    Charting() {
        if (!machine.vga.setMode(VideoMode::Graphics12h)) ADD_FAILURE() << "no mode 12h";
    }
    // Draws page `number` and waits on it.
    void showPage(uint8_t number) {
        machine.vga.clear();
        machine.vga.setPixel(0, 0, number);
        history.waitStarts(machine);
    }
    // The page the history shows.
    int shown() const { return history.shownImage(machine).at(0, 0); }

    PageHistory history;
};

TEST(PageHistory, PagesBackAndOnThroughThePagesShownAtWaitsAndSaysWhere) {
    Charting c;
    c.showPage(1);
    EXPECT_FALSE(c.history.older());  // the first page has none before it
    c.showPage(2);
    c.showPage(3);
    EXPECT_EQ(c.shown(), 3);
    EXPECT_EQ(c.history.words(), "");
    EXPECT_FALSE(c.history.newer());  // the newest is shown

    struct Step {
        bool older;  // PgUp, else PgDn
        bool moved;
        int shown;
        const char* words;
    };
    const Step steps[] = {
        {true, true, 2, "page 2 of 3 shown - any key returns"},
        {true, true, 1, "page 1 of 3 shown - any key returns"},
        {true, false, 1, "page 1 of 3 shown - any key returns"},
        {false, true, 2, "page 2 of 3 shown - any key returns"},
        {false, true, 3, ""},  // the machine's own page again
        {false, false, 3, ""},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.older ? c.history.older() : c.history.newer(), step.moved) << step.words;
        EXPECT_EQ(c.shown(), step.shown) << step.words;
        EXPECT_EQ(c.history.words(), step.words);
    }
}

TEST(PageHistory, AKeyForTheProgramShowsTheNewestPageAndEndsThePagingUntilTheNextWait) {
    Charting c;
    c.showPage(1);
    c.showPage(2);
    EXPECT_FALSE(c.history.keyPassedOn());  // the newest was shown
    c.showPage(3);
    ASSERT_TRUE(c.history.older());
    EXPECT_TRUE(c.history.keyPassedOn());
    EXPECT_EQ(c.shown(), 3);
    EXPECT_EQ(c.history.words(), "");
    // The program goes on, drawing the next page: no paging while it does.
    c.machine.vga.setPixel(0, 0, 4);
    EXPECT_FALSE(c.history.older());
    EXPECT_EQ(c.shown(), 4);
    c.history.waitStarts(c.machine);
    EXPECT_TRUE(c.history.older());
    EXPECT_EQ(c.shown(), 3);
    EXPECT_EQ(c.history.words(), "page 3 of 4 shown - any key returns");
}

TEST(PageHistory, AWaitOnTheTextScreenEndsTheChartAndAPageWaitedOnAgainIsKeptOnce) {
    Charting c;
    c.showPage(1);
    c.showPage(2);
    c.history.waitStarts(c.machine);  // the same page, once more
    ASSERT_TRUE(c.history.older());
    EXPECT_EQ(c.history.words(), "page 1 of 2 shown - any key returns");
    c.history.keyPassedOn();

    // The forms: the chart is over, and the next one starts afresh.
    ASSERT_TRUE(c.machine.vga.setMode(VideoMode::Text80));
    c.history.waitStarts(c.machine);
    EXPECT_FALSE(c.history.older());
    ASSERT_TRUE(c.machine.vga.setMode(VideoMode::Graphics12h));
    c.showPage(5);
    EXPECT_FALSE(c.history.older());
    c.showPage(6);
    ASSERT_TRUE(c.history.older());
    EXPECT_EQ(c.shown(), 5);
    EXPECT_EQ(c.history.words(), "page 1 of 2 shown - any key returns");
}

TEST(PageHistory, KeepsTheNewestPagesAndNumbersThemAsTheChartDoes) {
    Charting c;
    constexpr int kShown = static_cast<int>(PageHistory::kMaxPages) + 3;
    for (int page = 1; page <= kShown; ++page) {
        c.showPage(static_cast<uint8_t>(page % 16));
    }
    int back = 0;
    while (c.history.older()) ++back;
    EXPECT_EQ(back, static_cast<int>(PageHistory::kMaxPages) - 1);
    EXPECT_EQ(c.shown(), 4);
    EXPECT_EQ(c.history.words(),
              "page 4 of " + std::to_string(kShown) + " shown - any key returns");
}

TEST(PageHistory, NoPagingAtAWaitWhoseKeyWasTypedAhead) {
    Charting c;
    c.showPage(1);
    c.machine.keyboard.push(Key::character(kEnter));
    c.showPage(2);
    EXPECT_FALSE(c.history.older());
    EXPECT_EQ(c.shown(), 2);
}

}  // namespace
}  // namespace dji
