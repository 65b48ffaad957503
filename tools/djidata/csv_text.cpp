#include "csv_text.h"

#include <algorithm>

#include "field_text.h"

namespace dji {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Longer fields are cut short in messages, so a damaged line cannot flood the terminal.
constexpr size_t kShownLength = 40;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string describeProblem(const std::string& fileName, const CsvProblem& problem) {
    if (problem.line == 0) return fileName + ": " + problem.what;
    return fileName + ": line " + std::to_string(problem.line) + ": " + problem.what;
}

CsvLines::CsvLines(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
}

bool CsvLines::next(int64_t& number, std::string_view& line) {
    while (!text_.empty()) {
        const size_t end = std::min(text_.find('\n'), text_.size());
        line = text_.substr(0, end);
        text_.remove_prefix(std::min(end + 1, text_.size()));
        ++number_;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (trimmedField(line).empty()) continue;
        number = number_;
        return true;
    }
    return false;
}

std::optional<std::string> splitCsvFields(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    size_t i = 0;
    for (;;) {
        std::string field;
        const size_t start = i;
        while (i < line.size() && isBlank(line[i])) ++i;
        const auto broken = [&](const char* what) {
            return "field " + std::to_string(fields.size() + 1) + ": " + what;
        };
        if (i < line.size() && line[i] == '"') {
            for (++i;; ++i) {
                if (i == line.size()) return broken("the quote is not closed");
                if (line[i] == '"') {
                    if (i + 1 == line.size() || line[i + 1] != '"') break;
                    ++i;  // "" inside quotes is one quote
                }
                field += line[i];
            }
            ++i;
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i < line.size() && line[i] != ',') {
                return broken("text after the closing quote");
            }
        } else {
            i = std::min(line.find(',', start), line.size());
            field.assign(line.substr(start, i - start));
        }
        fields.push_back(std::move(field));
        if (i == line.size()) return std::nullopt;
        ++i;  // the comma
    }
}

std::string_view trimmedField(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool allBlankFields(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& field) { return trimmedField(field).empty(); });
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

std::string shownField(std::string_view text) {
    const size_t length = std::min(text.size(), kShownLength);
    return '"' + printableText(text.data(), length) + (length < text.size() ? "...\"" : "\"");
}

bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

int digitValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::optional<CsvHeader> readCsvHeader(std::string_view line, int64_t number,
                                       std::span<const CsvColumn> columns,
                                       std::vector<CsvProblem>& problems) {
    std::vector<std::string> fields;
    if (const std::optional<std::string> broken = splitCsvFields(line, fields)) {
        problems.push_back({number, "header " + *broken});
        return std::nullopt;
    }
    CsvHeader header;
    header.fieldCount = fields.size();
    header.fields.resize(columns.size());
    bool sound = true;
    for (size_t f = 0; f < fields.size(); ++f) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!equalsIgnoringCase(trimmedField(fields[f]), columns[c].key)) continue;
            if (header.fields[c]) {
                problems.push_back({number, "the header names the " + std::string(columns[c].name) +
                                                " column twice, as fields " +
                                                std::to_string(*header.fields[c] + 1) + " and " +
                                                std::to_string(f + 1)});
                sound = false;
            }
            header.fields[c] = f;
        }
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].required && !header.fields[c]) {
            problems.push_back(
                {number, "the header names no " + std::string(columns[c].name) + " column"});
            sound = false;
        }
    }
    if (!sound) return std::nullopt;
    return header;
}

CsvTable::CsvTable(std::string_view text, std::span<const CsvColumn> columns,
                   std::vector<CsvProblem>& problems)
    : lines_(text), columns_(columns), problems_(problems) {}

bool CsvTable::next() {
    std::string_view line;
    while (lines_.next(line_, line)) {
        if (headerLine_ == 0) {
            headerLine_ = line_;
            header_ = readCsvHeader(line, line_, columns_, problems_);
            if (!header_) return false;
            continue;
        }
        if (!header_) return false;
        if (const std::optional<std::string> broken = splitCsvFields(line, fields_)) {
            problems_.push_back({line_, *broken});
            continue;
        }
        if (allBlankFields(fields_)) continue;
        if (fields_.size() != header_->fieldCount) {
            problems_.push_back({line_, "has " + std::to_string(fields_.size()) +
                                            " fields where the header has " +
                                            std::to_string(header_->fieldCount)});
            continue;
        }
        return true;
    }
    if (headerLine_ == 0) problems_.push_back({0, "holds no header line"});
    return false;
}

std::optional<std::string_view> CsvTable::field(size_t column) const {
    const std::optional<size_t> place = header_->fields[column];
    if (!place) return std::nullopt;
    return fields_[*place];
}

std::optional<DecimalText> splitDecimal(std::string_view text) {
    DecimalText decimal;
    decimal.negative = text.starts_with('-');
    if (decimal.negative) text.remove_prefix(1);
    const size_t point = std::min(text.find('.'), text.size());
    decimal.whole = text.substr(0, point);
    decimal.fraction = text.substr(std::min(point + 1, text.size()));
    if (!allDigits(decimal.whole) || !allDigits(decimal.fraction) ||
        decimal.whole.size() + decimal.fraction.size() == 0) {
        return std::nullopt;
    }
    return decimal;
}

}  // namespace dji
