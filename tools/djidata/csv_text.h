#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dji {

// What every CSV that djidata reads shares: its lines, its fields, a header that names the
// columns, plain decimals, and the form of a problem report.

// One problem of the text. `line` counts from 1; 0 means the text as a whole.
struct CsvProblem {
    int64_t line = 0;
    std::string what;
};

// "FILE: line N: what" ("FILE: what" for line 0), the form every message of a CSV takes.
std::string describeProblem(const std::string& fileName, const CsvProblem& problem);

// The non-blank lines of a CSV text, numbered as an editor counts them (from 1). A line ends
// at LF, CRLF or a CR alone; a UTF-8 byte order mark at the start is passed over.
class CsvLines {
public:
    explicit CsvLines(std::string_view text);
    // The next line that is not blank; false at the end of the text.
    bool next(int64_t& number, std::string_view& line);

private:
    std::string_view text_;
    size_t at_ = 0;  // where the next line starts
    // The first CR at or after `at_`, or the end of the text: most texts hold none, and then
    // one search for it serves every line.
    size_t nextReturn_ = 0;
    int64_t number_ = 0;
};

// The fields of one line, as views: into the line, or, for a quoted field with a quote in it,
// into `unquoted`, which holds such fields without their doubled quotes. They live as long as
// the line and the next split.
struct CsvFields {
    std::vector<std::string_view> views;
    std::string unquoted;
};

// Splits one line into its fields at `separator`. Fields may be quoted ("" inside quotes is a
// quote) but cannot span lines; gives the problem when a quoted field is broken.
[[nodiscard]] std::optional<std::string> splitCsvFields(std::string_view line, char separator,
                                                        CsvFields& fields);

// The one of comma, semicolon and tab that a header line holds most often outside quotes (on
// a tie the first of them): a spreadsheet of a European locale writes semicolons, a table
// copied from a web page tabs.
char findCsvSeparator(std::string_view headerLine);

// A blank or a tab.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Blanks and tabs taken off both ends. Inline, as every field of every line is trimmed.
inline std::string_view trimmedField(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}
bool allBlankFields(std::span<const std::string_view> fields);
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase);
// A field as messages show it: quoted, printable (blanks and commas kept), cut short when
// long.
std::string shownField(std::string_view text);

// A name of the header as written (trimmed) and as compared (`key`: lower case, and without
// the marks a reader ignores).
struct CsvHeaderName {
    std::string written;
    std::string key;
};
// A name of the header as it is compared: trimmed, without the `marks` at its end ("*" for a
// "Close*") and the blanks before them, in lower case.
std::string csvHeaderKey(std::string_view name, std::string_view marks);
// The header's fields as names, their keys by csvHeaderKey.
std::vector<CsvHeaderName> csvHeaderNames(std::span<const std::string_view> fields,
                                          std::string_view marks);

// The one field of the header whose key is one of `keys`; nothing when none is. When more
// than one is, the problem of line `number` goes to `problems`: "the header names the Close
// column twice, as fields 2 and 3" where the names are the same, "the header names two
// Close columns, "Close" (field 2) and "Last" (field 5)" and `hint` where they differ.
std::optional<size_t> findCsvColumn(std::span<const CsvHeaderName> names,
                                    std::span<const std::string_view> keys, std::string_view column,
                                    std::string_view hint, int64_t number,
                                    std::vector<CsvProblem>& problems);

// Which field holds each wanted column (in the order they were asked for), and how many
// fields every line must have.
struct CsvHeader {
    std::vector<std::optional<size_t>> fields;
    size_t fieldCount = 0;
};

// Reads the fields of the header line `number` into a CsvHeader; a header that cannot serve
// gives nothing, with its problems in `problems`.
using CsvHeaderReader = std::function<std::optional<CsvHeader>(
    std::span<const std::string_view> fields, int64_t number, std::vector<CsvProblem>& problems)>;

// A column of a header of fixed names.
struct CsvColumn {
    std::string_view key;   // lower case, as the header is compared
    std::string_view name;  // as messages show it
    bool required = false;
};

// What separates a table's fields: commas, or what its header line shows (findCsvSeparator).
enum class CsvSeparator { comma, fromHeader };

// The rows of a CSV table: its first non-blank line is the header, every other non-blank line
// one row with as many fields as the header has. A text that starts with a UTF-16 byte order
// mark is read as UTF-16 (converted to UTF-8); one whose header holds a NUL byte beside each
// character is UTF-16 without the mark, refused as that; a line of blank fields is passed over, as
// some exports end with one. Problems of the header, of quotes and of field counts go to
// `problems`; a header that cannot serve gives no rows, and a text without a header the
// problem "holds no header line". Not copyable: it refers to `problems`.
class CsvTable {
public:
    // A header of fixed names, commas between fields: the columns in any order, compared
    // trimmed and without regard to case; columns not asked for are passed over. A column
    // named twice and a required column missing are problems.
    CsvTable(std::string_view text, std::span<const CsvColumn> columns,
             std::vector<CsvProblem>& problems);
    // The header read by `readHeader`.
    CsvTable(std::string_view text, CsvSeparator separator, CsvHeaderReader readHeader,
             std::vector<CsvProblem>& problems);
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    // Moves to the next row; false at the end of the text.
    bool next();
    int64_t line() const { return line_; }
    // The row's line as it stands in the text, a view that lives as long as the table.
    std::string_view lineText() const { return lineText_; }
    // Column `column` (its place in the CsvHeader read) of the row, untrimmed; nothing when
    // the header does not name it.
    std::optional<std::string_view> field(size_t column) const;
    // The line of the header; 0 while none has been read.
    int64_t headerLine() const { return headerLine_; }
    // What separates the fields; known once the header has been read.
    char separator() const { return separator_; }

private:
    std::optional<std::string> utf8_;  // the text converted, when it came as UTF-16
    CsvLines lines_;
    CsvSeparator separatorRule_;
    CsvHeaderReader readHeader_;
    std::vector<CsvProblem>& problems_;
    std::optional<CsvHeader> header_;
    CsvFields fields_;
    std::string_view lineText_;
    char separator_ = ',';
    int64_t line_ = 0;
    int64_t headerLine_ = 0;
};

// A plain decimal: an optional '-', digits with an optional point, at least one digit; no
// blanks, exponents or separators.
struct DecimalText {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};
std::optional<DecimalText> splitDecimal(std::string_view text);

}  // namespace dji
