/*
 * Holds the key help against the README's key table, so that a key added to the table but not to
 * the help fails here, and against the size of the text screen it has to fit. The comparison goes
 * one way: a key that only the help lists is not noticed.
 */
#include "host/key_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "pc/text_screen.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

std::string helpText() {
    std::string text;
    for (const std::string_view line : keyHelpLines()) {
        text += std::string(line) + "\n";
    }
    return text;
}

TEST(KeyHelp, ListsEveryKeyOfTheReadmesKeyTable) {
    // The rows of the table under "Keys in the forms": "| key, key | does |".
    std::istringstream readme(
        test::readFile(std::filesystem::path(DJICHART_SOURCE_DIR) / "README.md"));
    const std::string help = helpText();
    int keys = 0;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        inTable = inTable || line == "| key | does |";
        if (!inTable || line.starts_with("| key") || line.starts_with("|---")) {
            continue;
        }
        if (!line.starts_with("| ")) {
            break;
        }
        std::string column = line.substr(2, line.find(" |", 2) - 2);
        // Cut before the split at commas, or "terminal)" would be looked up as a key.
        column = column.substr(0, column.find(" ("));  // "mouse click (window, terminal)"
        std::istringstream names(column);
        for (std::string name; std::getline(names, name, ',');) {
            name = name.substr(name.find_first_not_of(' '));
            EXPECT_NE(help.find(name), std::string::npos) << name;
            ++keys;
        }
    }
    // Without a row read the loop checks nothing, so a reworded table heading would otherwise
    // pass.
    EXPECT_GT(keys, 0) << "no key table in the README";
    // The space matters: a bare "F1" would also be found inside "F12".
    EXPECT_NE(help.find("F1 "), std::string::npos);
    EXPECT_NE(help.find("F12 "), std::string::npos);
}

TEST(KeyHelp, FitsInABoxOnTheScreen) {
    // Two rows and, below, four columns are left for the box around the lines.
    EXPECT_LE(keyHelpLines().size() + 2, static_cast<size_t>(TextScreen::kRows));
    for (const std::string_view line : keyHelpLines()) {
        EXPECT_LE(line.size() + 4, static_cast<size_t>(TextScreen::kCols)) << line;
    }
}

}  // namespace
}  // namespace dji
