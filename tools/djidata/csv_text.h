#pragma once
#include <cstdint>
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

// The non-blank lines of a CSV text, numbered as an editor counts them (from 1). A UTF-8 byte
// order mark at the start and the CR of a CRLF line end are passed over.
class CsvLines {
public:
    explicit CsvLines(std::string_view text);
    // The next line that is not blank; false at the end of the text.
    bool next(int64_t& number, std::string_view& line);

private:
    std::string_view text_;
    int64_t number_ = 0;
};

// Splits one line into its fields. Fields may be quoted ("" inside quotes is a quote) but
// cannot span lines; gives the problem when a quoted field is broken.
std::optional<std::string> splitCsvFields(std::string_view line, std::vector<std::string>& fields);

// Blanks and tabs taken off both ends.
std::string_view trimmedField(std::string_view text);
bool allBlankFields(const std::vector<std::string>& fields);
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase);
// A field as messages show it: quoted, printable, cut short when long.
std::string shownField(std::string_view text);
bool allDigits(std::string_view text);
// The value of a run of at most nine digits.
int digitValue(std::string_view digits);

// A column a reader looks for in the header.
struct CsvColumn {
    std::string_view key;   // lower case, as the header is compared
    std::string_view name;  // as messages show it
    bool required = false;
};

// Which field holds each wanted column (in the order they were asked for), and how many
// fields every line must have.
struct CsvHeader {
    std::vector<std::optional<size_t>> fields;
    size_t fieldCount = 0;
};

// The header names the columns in any order, compared trimmed and without regard to case;
// columns not asked for are passed over. A broken line, a column named twice and a required
// column missing are problems of line `number`; then there is no header.
std::optional<CsvHeader> readCsvHeader(std::string_view line, int64_t number,
                                       std::span<const CsvColumn> columns,
                                       std::vector<CsvProblem>& problems);

// The rows of a CSV table: its first non-blank line is the header (readCsvHeader), every
// other non-blank line one row with as many fields as the header has; a line of blank
// fields is passed over, as some exports end with one. Problems of the header, of quotes and
// of field counts go to `problems`; a header that cannot serve gives no rows, and a text
// without a header the problem "holds no header line". Not copyable: it refers to `problems`.
class CsvTable {
public:
    CsvTable(std::string_view text, std::span<const CsvColumn> columns,
             std::vector<CsvProblem>& problems);
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    // Moves to the next row; false at the end of the text.
    bool next();
    int64_t line() const { return line_; }
    // Column `column` (its place among `columns`) of the row, untrimmed; nothing when the
    // header does not name it.
    std::optional<std::string_view> field(size_t column) const;
    // The line of the header; 0 while none has been read.
    int64_t headerLine() const { return headerLine_; }

private:
    CsvLines lines_;
    std::span<const CsvColumn> columns_;
    std::vector<CsvProblem>& problems_;
    std::optional<CsvHeader> header_;
    std::vector<std::string> fields_;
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
