// The weekly and monthly files against an independent computation: pandas resampling of the
// same CSV (tests/djidata/resample.py), compared with `djidata dump` of TRH001 to TRH004.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "commands.h"
#include "djidata_fixture.h"
#include "sample.h"

namespace dji {
namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The first Python 3 that has pandas: the one on the PATH, else Debian's own (a PATH may
// lead to an interpreter of its own without the Debian packages). Empty when there is none.
std::string pythonWithPandas() {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(python) + " -c 'import pandas' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return {};
}

std::string dump(const std::string& path) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(dumpCommand(path, out, err), kExitSuccess) << err.str();
    return out.str();
}

// Imports `csv` and compares the four period files with pandas' bars of the same CSV.
void expectPandasBars(const std::string& python, const std::string& csv) {
    test::TempDir dir;
    test::writeFile(dir.path() + "daily.csv", csv);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runDjidata({"import", dir.path() + "daily.csv", dir.path()}, std::nullopt, out, err),
              kExitSuccess)
        << err.str();
    const std::string command =
        python + ' ' + quoted(std::string(DJICHART_SOURCE_DIR) + "/tests/djidata/resample.py") +
        ' ' + quoted(dir.path() + "daily.csv") + ' ' + quoted(dir.path());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"TRH001", "TRH002", "TRH003", "TRH004"}) {
        const std::string expected = test::readFile(dir.path() + name + ".csv");
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_TRUE(dump(dir.path() + name + ".DAT") == expected) << name;
    }
}

class PandasBars : public testing::Test {
protected:
    void SetUp() override {
        python_ = pythonWithPandas();
        if (python_.empty()) GTEST_SKIP() << "no python3 with pandas (python3-pandas)";
    }
    std::string python_;
};

// The whole sample: closes only up to 1914, Saturday sessions up to 1952, weeks across
// month and year ends.
TEST_F(PandasBars, OfTheSample) { expectPandasBars(python_, test::providerCsv(sampleDaily())); }

// Days with missing prices where a period is decided: highs and lows taken from the close at
// the end of a week and of a month, a row without any price, Saturday and Sunday sessions, a
// week across a month end and one across a year end, a week of one day.
TEST_F(PandasBars, OfDaysWithMissingPrices) {
    expectPandasBars(python_,
                     "Date,Open,High,Low,Close\n"
                     "1999-12-27,,102.00,99.00,100.00\n"
                     "1999-12-31,,,,101.00\n"
                     "2000-01-02,,103.00,101.50,102.50\n"  // a Sunday: the same week
                     "2000-01-03,,104.00,102.00,103.00\n"
                     "2000-01-04,,,,101.00\n"
                     "2000-01-11,,,,\n"
                     "2000-01-17,,107.00,105.00,106.00\n"
                     "2000-01-22,,108.00,105.50,107.50\n"  // a Saturday
                     "2000-01-31,,109.00,106.00,108.00\n"
                     "2000-02-01,,110.00,107.00,107.50\n"
                     "2000-02-04,,,,111.00\n");
}

}  // namespace
}  // namespace dji
