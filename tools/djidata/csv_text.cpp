/*
 * Turns CSV text into lines, the lines into fields and the fields into the rows of a table, and
 * gathers problems in a list the caller owns. CsvTable::next pulls lines from CsvLines, treats the
 * first as the header, and splits each with splitCsvFields into one buffer that it uses again for
 * every line. The header reader, handed in as a function, maps wanted columns to field positions,
 * and field() looks these up in the current row. Results are mostly views, so the text must
 * outlive them and the next split ends those of the last. Bad rows are reported and skipped, while
 * a bad header ends the reading.
 */
#include "csv_text.h"

#include <algorithm>
#include <array>

#include "field_text.h"
#include "format/number_format.h"
#include "pc/font.h"

namespace dji {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Longer fields are cut short in messages, so a damaged line cannot flood the terminal.
constexpr size_t kShownLength = 40;

// UTF-16 code units to UTF-8, as a spreadsheet's "Unicode text" export needs: the byte order
// mark tells the order (FF FE little endian, FE FF big endian). An unpaired surrogate or an
// odd last byte becomes U+FFFD (appendUtf8 makes it of a surrogate), which the field it
// stands in then refuses.
std::optional<std::string> utf8OfUtf16(std::string_view text) {
    const bool little = text.starts_with("\xFF\xFE");
    if (!little && !text.starts_with("\xFE\xFF")) return std::nullopt;
    // Reads two bytes at `at`, so the caller must first know that `at + 1` lies inside the text.
    const auto unit = [&](size_t at) {
        const auto byte = [&](size_t i) {
            // A char may be signed; without the step through uint8_t a byte such as 0xFF would
            // widen to 0xFFFFFFFF and spoil the other half of the unit.
            return static_cast<uint32_t>(static_cast<uint8_t>(text[i]));
        };
        return little ? byte(at) | byte(at + 1) << 8 : byte(at) << 8 | byte(at + 1);
    };
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string utf8;
    utf8.reserve(text.size() / 2);
    for (size_t at = 2; at < text.size(); at += 2) {
        uint32_t code = at + 1 < text.size() ? unit(at) : kReplacement;
        // A high surrogate counts as half of a pair only when a whole second unit follows and is a
        // low one. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < text.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            // Passes over the second unit of the pair, on top of the loop's own step.
            at += 2;
        }
        appendUtf8(utf8, static_cast<char32_t>(code));
    }
    return utf8;
}

// A line with a NUL byte beside each character, as UTF-16 without its byte order mark is.
bool looksLikeUtf16(std::string_view line) {
    // NULs are counted apart for even and odd positions, as the byte order decides which side they
    // fall on. "a,b" in little endian is six bytes with three NULs at odd positions, which reaches
    // 6 / 2. The length test keeps out a line of one byte, whose half is 0 and would match without
    // any NUL.
    size_t nuls[2]{};
    for (size_t i = 0; i < line.size(); ++i) nuls[i % 2] += line[i] == '\0' ? 1 : 0;
    return line.size() >= 2 && (nuls[0] >= line.size() / 2 || nuls[1] >= line.size() / 2);
}
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string describeProblem(const std::string& fileName, const CsvProblem& problem) {
    if (problem.line == 0) return fileName + ": " + problem.what;
    return fileName + ": line " + std::to_string(problem.line) + ": " + problem.what;
}

CsvLines::CsvLines(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
    // A search that finds nothing is clamped to the text's size, so the result can be compared as
    // a position.
    nextReturn_ = std::min(text_.find('\r', at_), text_.size());
}

bool CsvLines::next(int64_t& number, std::string_view& line) {
    while (at_ < text_.size()) {
        // Searches again only once the remembered CR has been passed. Without a CR the value stays
        // at the text's size, which `at_` cannot exceed inside this loop.
        if (nextReturn_ < at_) nextReturn_ = std::min(text_.find('\r', at_), text_.size());
        // LF, CRLF, or CR alone as old spreadsheets of the Macintosh wrote it.
        const size_t end = std::min(text_.find('\n', at_), nextReturn_);
        line = text_.substr(at_, end - at_);
        // A last line without an ending leaves `at_` one past the size, which the loop's `<`
        // accepts as the end.
        at_ = end + (text_.substr(end).starts_with("\r\n") ? 2 : 1);
        // Counted before the blank test, so skipped lines still take a number and messages agree
        // with an editor.
        ++number_;
        if (trimmedField(line).empty()) continue;
        number = number_;
        return true;
    }
    return false;
}

std::optional<std::string> splitCsvFields(std::string_view line, char separator,
                                          CsvFields& fields) {
    std::vector<std::string_view>& views = fields.views;
    views.clear();
    fields.unquoted.clear();
    // Room for every quoted field at once, so that no view into it moves.
    fields.unquoted.reserve(line.size());
    // With tabs between fields only a space is a blank around one.
    const auto blank = [&](char c) { return c != separator && isBlank(c); };
    size_t i = 0;
    // Each turn adds one field, so an empty line gives one empty field and "a,b," gives three, the
    // last one empty.
    for (;;) {
        // Kept from before the blanks: an unquoted field is given with them, and they are skipped
        // only to see whether a quote opens the field.
        const size_t start = i;
        while (i < line.size() && blank(line[i])) ++i;
        // The field being read is not in `views` yet, hence the 1 added to count fields from 1.
        const auto broken = [&](const char* what) {
            return "field " + std::to_string(views.size() + 1) + ": " + what;
        };
        // A quote has a meaning only as the first character after the blanks; in a"b it is plain
        // text.
        if (i < line.size() && line[i] == '"') {
            const size_t opening = ++i;
            bool doubled = false;
            for (;; ++i) {
                if (i == line.size()) return broken("the quote is not closed");
                if (line[i] != '"') continue;
                // A quote ends the field unless another follows at once.
                if (i + 1 == line.size() || line[i + 1] != '"') break;
                doubled = true;
                ++i;  // "" inside quotes is one quote
            }
            const size_t closing = i++;
            while (i < line.size() && blank(line[i])) ++i;
            if (i < line.size() && line[i] != separator) {
                return broken("text after the closing quote");
            }
            const std::string_view quoted = line.substr(opening, closing - opening);
            if (!doubled) {
                views.push_back(quoted);
            } else {
                const size_t at = fields.unquoted.size();
                for (size_t q = 0; q < quoted.size(); ++q) {
                    fields.unquoted += quoted[q];
                    // Every quote in here starts a pair, since a single one would have closed the
                    // field: ""a"" becomes "a".
                    if (quoted[q] == '"') ++q;  // the second of its pair
                }
                views.emplace_back(fields.unquoted.data() + at, fields.unquoted.size() - at);
            }
        } else {
            // Fields are short: a look at each character costs less than a search's call.
            while (i < line.size() && line[i] != separator) ++i;
            views.emplace_back(line.data() + start, i - start);
        }
        if (i == line.size()) return std::nullopt;
        ++i;  // the separator
    }
}

char findCsvSeparator(std::string_view headerLine) {
    static constexpr std::string_view kSeparators = ",;\t";
    std::array<size_t, kSeparators.size()> counts{};
    bool quoted = false;
    for (char c : headerLine) {
        if (c == '"') quoted = !quoted;  // "" inside quotes leaves and enters again
        const size_t which = kSeparators.find(c);
        if (!quoted && which != std::string_view::npos) ++counts[which];
    }
    // max_element gives the first of equal counts, so a header without any separator, such as one
    // of a single column, yields the comma.
    const auto most = std::max_element(counts.begin(), counts.end());
    return kSeparators[static_cast<size_t>(most - counts.begin())];
}

bool allBlankFields(std::span<const std::string_view> fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view field) { return trimmedField(field).empty(); });
}

// Only `text` is lowered, and only its ASCII letters; `lowerCase` must already be in lower case,
// as a capital in it matches nothing.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(),
                      [](char a, char b) { return lowerAscii(a) == b; });
}

std::string shownField(std::string_view text) {
    // The limit counts bytes of the field as it came, before printableText rewrites them.
    const size_t length = std::min(text.size(), kShownLength);
    std::string shown = "\"";
    for (size_t i = 0; i < length; ++i) {
        // Between the quotes a blank or a comma cannot be mistaken: "Dec 20, 2024".
        const bool plain = text[i] == ' ' || text[i] == ',';
        shown += plain ? std::string(1, text[i]) : printableText(&text[i], 1);
    }
    return shown + (length < text.size() ? "...\"" : "\"");
}

// Trims twice: first so that the marks stand at the very end, then to drop the blanks before them.
// "Close **" with the mark "*" becomes "close". With empty `marks` nothing but blanks is taken
// off.
std::string csvHeaderKey(std::string_view name, std::string_view marks) {
    std::string_view key = trimmedField(name);
    while (!key.empty() && marks.find(key.back()) != std::string_view::npos) {
        key.remove_suffix(1);
    }
    std::string lower(trimmedField(key));
    for (char& c : lower) c = lowerAscii(c);
    return lower;
}

std::vector<CsvHeaderName> csvHeaderNames(std::span<const std::string_view> fields,
                                          std::string_view marks) {
    std::vector<CsvHeaderName> names;
    for (const std::string_view field : fields) {
        const std::string_view written = trimmedField(field);
        // One name for each field, blank ones included, so that a name's index is also its field's
        // index.
        names.push_back({std::string(written), csvHeaderKey(written, marks)});
    }
    return names;
}

std::optional<size_t> findCsvColumn(std::span<const CsvHeaderName> names,
                                    std::span<const std::string_view> keys, std::string_view column,
                                    std::string_view hint, int64_t number,
                                    std::vector<CsvProblem>& problems) {
    std::optional<size_t> found;
    for (size_t f = 0; f < names.size(); ++f) {
        if (std::find(keys.begin(), keys.end(), names[f].key) == keys.end()) continue;
        // Gives up at the second match. The result is then empty just as for an absent column, so
        // a caller tells the two apart by whether `problems` grew.
        if (found) {
            const std::string first = std::to_string(*found + 1);
            const std::string second = std::to_string(f + 1);
            problems.push_back(
                {number, names[*found].key == names[f].key
                             ? "the header names the " + std::string(column) +
                                   " column twice, as fields " + first + " and " + second
                             : "the header names two " + std::string(column) + " columns, " +
                                   shownField(names[*found].written) + " (field " + first +
                                   ") and " + shownField(names[f].written) + " (field " + second +
                                   ")" + std::string(hint)});
            return std::nullopt;
        }
        found = f;
    }
    return found;
}

namespace {

std::optional<CsvHeader> readFixedHeader(std::span<const std::string_view> fields, int64_t number,
                                         std::span<const CsvColumn> columns,
                                         std::vector<CsvProblem>& problems) {
    const std::vector<CsvHeaderName> names = csvHeaderNames(fields, "");
    // The list is shared with the caller and may already hold entries, so success is judged by
    // growth and not by emptiness. All columns are gone through before that, so one run lists
    // every problem of the header.
    const size_t problemsBefore = problems.size();
    CsvHeader header;
    header.fieldCount = fields.size();
    for (const CsvColumn& column : columns) {
        const size_t named = problems.size();
        const std::string_view keys[]{column.key};
        // Pushed even when nothing was found, which keeps each entry at the place of its column in
        // `columns`.
        header.fields.push_back(findCsvColumn(names, keys, column.name, "", number, problems));
        // A column named twice has already been reported by findCsvColumn and must not be called
        // missing as well.
        if (column.required && !header.fields.back() && problems.size() == named) {
            problems.push_back(
                {number, "the header names no " + std::string(column.name) + " column"});
        }
    }
    if (problems.size() != problemsBefore) return std::nullopt;
    return header;
}

}  // namespace

// The lambda copies the span but not the columns it points to, so that array must live until the
// first next() has read the header.
CsvTable::CsvTable(std::string_view text, std::span<const CsvColumn> columns,
                   std::vector<CsvProblem>& problems)
    : CsvTable(
          text, CsvSeparator::comma,
          [columns](std::span<const std::string_view> fields, int64_t number,
                    std::vector<CsvProblem>& found) {
              return readFixedHeader(fields, number, columns, found);
          },
          problems) {}

// `lines_` looks into `utf8_` when the text was converted, which works because `utf8_` is
// declared, and so initialised, before it. Text that was not converted is only referred to and
// must outlive the table.
CsvTable::CsvTable(std::string_view text, CsvSeparator separator, CsvHeaderReader readHeader,
                   std::vector<CsvProblem>& problems)
    : utf8_(utf8OfUtf16(text)),
      lines_(utf8_ ? std::string_view(*utf8_) : text),
      separatorRule_(separator),
      readHeader_(std::move(readHeader)),
      problems_(problems) {}

bool CsvTable::next() {
    std::string_view line;
    while (lines_.next(line_, line)) {
        if (headerLine_ == 0) {
            // Set before any check can fail, so a refused header is not tried again on the
            // following line: later calls find `header_` empty and return false.
            headerLine_ = line_;
            if (looksLikeUtf16(line)) {
                problems_.push_back({0,
                                     "is UTF-16 text without its byte order mark: save it "
                                     "as UTF-8 (or as UTF-16 with the mark)"});
                return false;
            }
            // Must come before the split below, which already uses the separator; every row keeps
            // the one chosen here.
            if (separatorRule_ == CsvSeparator::fromHeader) separator_ = findCsvSeparator(line);
            if (const std::optional<std::string> broken =
                    splitCsvFields(line, separator_, fields_)) {
                problems_.push_back({line_, "header " + *broken});
                return false;
            }
            header_ = readHeader_(fields_.views, line_, problems_);
            if (!header_) return false;
            continue;
        }
        if (!header_) return false;
        if (const std::optional<std::string> broken = splitCsvFields(line, separator_, fields_)) {
            problems_.push_back({line_, *broken});
            continue;
        }
        // Tested before the field count, so a closing line such as ",,," passes without a problem
        // whatever its number of fields.
        if (allBlankFields(fields_.views)) continue;
        // field() indexes the views without a bounds check and relies on this count, and on the
        // header reader giving places below `fieldCount`.
        if (fields_.views.size() != header_->fieldCount) {
            problems_.push_back({line_, "has " + std::to_string(fields_.views.size()) +
                                            " fields where the header has " +
                                            std::to_string(header_->fieldCount)});
            continue;
        }
        lineText_ = line;
        return true;
    }
    if (headerLine_ == 0) problems_.push_back({0, "holds no header line"});
    return false;
}

// May be called only after next() has returned true, with `column` below the number of entries in
// the header's `fields`. The view it gives lasts until the following next().
std::optional<std::string_view> CsvTable::field(size_t column) const {
    const std::optional<size_t> place = header_->fields[column];
    if (!place) return std::nullopt;
    return fields_.views[*place];
}

std::optional<DecimalText> splitDecimal(std::string_view text) {
    DecimalText decimal;
    decimal.negative = text.starts_with('-');
    if (decimal.negative) text.remove_prefix(1);
    const size_t point = std::min(text.find('.'), text.size());
    decimal.whole = text.substr(0, point);
    // Without a point, `point` is the size and the clamp leaves the fraction empty instead of
    // starting past the end. "-1.50" gives negative, "1" and "50"; "12." and ".5" pass with one
    // side empty, while "." and "-" fail for want of a digit.
    decimal.fraction = text.substr(std::min(point + 1, text.size()));
    if (!allDigits(decimal.whole) || !allDigits(decimal.fraction) ||
        decimal.whole.size() + decimal.fraction.size() == 0) {
        return std::nullopt;
    }
    return decimal;
}

}  // namespace dji
