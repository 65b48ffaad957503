/*
 * Runs one djidata command line from its arguments to an exit status. A table ties the leading
 * words of each command to its operand names, its options and a function. runDjidata picks the
 * row, parses what follows the words, fills in a left-out DIR, refuses a folder that holds another
 * set, and calls the row's function inside reportingFailures, which turns exceptions into messages
 * and statuses. The question whether a folder may be written is asked twice: early, before any
 * input is read, and again through a WriteCheck when the set is written. Results go to `out` and
 * messages to `err`, so the CSV a command prints stays free of messages.
 */
#include "commands.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <new>

#include "chart/walks.h"
#include "chart_ledger.h"
#include "check.h"
#include "csv_import.h"
#include "deflate.h"
#include "derive.h"
#include "field_text.h"
#include "price_set.h"
#include "sample.h"
#include "store/data_folder.h"
#include "store/price_record.h"
#include "swings.h"

namespace dji {

namespace {

namespace fs = std::filesystem;

// Printed as it stands by help, --help and -h. The commands, operands and options it lists are
// kept by hand in step with commandTable, which decides what is accepted.
constexpr const char* kUsage =
    "Usage: djidata COMMAND ARGUMENT...\n"
    "Makes, shows and checks the price files that djichart reads: the daily file\n"
    "TRNDHIST.DAT and the derived files TRH001.DAT to TRH006.DAT.\n"
    "\n"
    "A DIR left out is the folder djichart reads when it is given none: djidata's own\n"
    "folder where it holds TRNDHIST.DAT, else $XDG_DATA_HOME/djichart (by default\n"
    "~/.local/share/djichart). A command never writes over a set without --replace, but\n"
    "over the synthetic sample, untouched, which djichart's first run writes there.\n"
    "\n"
    "Commands:\n"
    "  sample [DIR] [--replace]\n"
    "               write a SYNTHETIC sample index into DIR: invented prices, not market\n"
    "               data, trading days from 1896-05-26 to 2026-12-18, from 40 to 48,000\n"
    "               points; the daily file and the six derived files\n"
    "  import CSV [DIR] [--replace] [--date=NAME] [--close=NAME] [--high=NAME]\n"
    "               [--low=NAME]\n"
    "               write the daily history in the file CSV into DIR as a new set: the\n"
    "               daily file and the six derived files. CSV has a header naming its\n"
    "               columns, separated by commas, semicolons or tabs: Date (or\n"
    "               observation_date) and a close (Close, Close/Last, Price, Last, else\n"
    "               Adj Close, else the value column of a file of two) are required, High\n"
    "               and Low read when there, others passed over; the options name\n"
    "               columns these rules do not find. Dates YYYY-MM-DD, YYYYMMDD,\n"
    "               MM/DD/YYYY (DD.MM.YYYY with semicolons), Dec 30, 2016 or 30 Dec 2016,\n"
    "               two-digit years the latest not after this year; oldest or newest\n"
    "               first. Prices in points, rounded to hundredths half up, thousands\n"
    "               separators where they group exactly, a decimal comma with\n"
    "               semicolons; an empty field, ., - or null is a missing price. Every\n"
    "               bad line is listed, and then nothing is written\n"
    "  import --append CSV [DIR] [--date=NAME] [--close=NAME] [--high=NAME] [--low=NAME]\n"
    "               add the days of CSV after the last day of the set in DIR and make\n"
    "               the derived files anew; earlier days of CSV must match the set\n"
    "  dump FILE    print a price file as CSV, prices in hundredths of a point\n"
    "  check [DIR]  check the seven price files in DIR and print every broken rule, a\n"
    "               missing file (a link to nothing too) and a derived file the daily\n"
    "               file did not make among them, or a summary when all are sound\n"
    "  columns [DIR] --chart=D|W|M|Q|Y|P [--basis=hlc|hl|close] [--reversal=R]\n"
    "          [--from=YYYYMMDD] [--to=YYYYMMDD]\n"
    "               print the columns of a chart of the set in DIR as CSV, computed as\n"
    "               djichart computes them: bars of a day, week, month, quarter or year, or\n"
    "               point and figure (P, which needs --reversal, a percent above 0) with\n"
    "               each column's direction, the date of the record that turned it, its\n"
    "               move in percent, its records, and \"open\" for the last. Basis hlc and\n"
    "               the whole set unless told otherwise\n"
    "  swings [DIR] --reversal=R[,R...] [--basis=hlc|close] [--from=YYYYMMDD]\n"
    "          [--to=YYYYMMDD] [--csv]\n"
    "               for each reversal percent, the rising and falling point-and-figure\n"
    "               swings: count, median and mean size in percent and in trading days,\n"
    "               the largest; as a table, or as CSV with --csv\n"
    "  deflate [DIR] CPI OUT [--replace]\n"
    "               write the set in DIR into OUT in the money of its last month: every\n"
    "               price times CPI(last month) / CPI(month of the day), from the monthly\n"
    "               CSV CPI (Date,CPI; dates YYYY-MM or YYYY-MM-DD), rounded to hundredths\n"
    "               half up, and the derived files made anew. Every problem is listed, and\n"
    "               then nothing is written\n"
    "  help         print this text (also --help and -h)\n"
    "  --version    print the version\n"
    "\n"
    "The seven files of a set are written into a new set folder in DIR, and one rename\n"
    "of the link DIR/current switches to it, so a write that fails or is killed leaves\n"
    "the set that was there whole or the new one, never a mix.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or is faulty (a CSV\n"
    "that import or deflate refused included, and a set left as it was for want of\n"
    "--replace), 2 a bad command line.\n";

using Operands = std::vector<std::string>;
using Command = std::function<int(const Operands&, const Options&, std::ostream&, std::ostream&)>;

// A command is named by its leading words; the operands and its options follow them, the
// options in any place. An operand named DIR may be left out: the data folder takes its place.
struct CommandRow {
    // Compared one by one with the first arguments, so a word beginning with "--" is part of the
    // command's name here and not an option: "import --append" is two words.
    std::vector<std::string> words;
    // Their number is the number of operands the command needs, and their order is the order in
    // which `run` receives them. The name "DIR" is looked up by its text to find the place that
    // the data folder fills.
    std::vector<std::string> operands;  // their names, for messages
    std::vector<cli::OptionSpec> options;
    // Called once the operands are complete, so it may index them up to the row's count without a
    // check of its own.
    Command run;
    // An index into `operands`, counted from 0 after a left-out DIR is filled in. Empty means
    // runDjidata makes no early refusal. The append row leaves it empty although it changes a set,
    // since a set already in the folder is what it builds on.
    std::optional<size_t> writesSet = std::nullopt;  // the operand a new set is written into
};

// The table rows, replaceCheck and runDjidata share this one object, so the option that is
// accepted and the name that is looked up cannot drift apart.
constexpr cli::OptionSpec kReplace{"replace", cli::Takes::flag};

// The columns of an import's CSV that the rules of the reader do not find.
const std::vector<cli::OptionSpec> kColumnOptions{{"date", cli::Takes::value},
                                                  {"close", cli::Takes::value},
                                                  {"high", cli::Takes::value},
                                                  {"low", cli::Takes::value}};

// The column options and --replace, for a command that writes a new set.
std::vector<cli::OptionSpec> withReplace(std::vector<cli::OptionSpec> options) {
    // `options` is a copy, so kColumnOptions stays without --replace for the append row.
    options.push_back(kReplace);
    return options;
}

// Turns the import options into the reader's column names. An option left out gives an empty name.
CsvReadOptions csvReadOptions(const Options& options) {
    CsvReadOptions read;
    const auto named = [&](const char* name) {
        const auto found = options.find(name);
        return found == options.end() ? std::string() : found->second;
    };
    read.date = named("date");
    read.close = named("close");
    read.high = named("high");
    read.low = named("low");
    return read;
}

// Why a command without --replace may not write into `dir`: it holds a set, and not the
// synthetic sample untouched, which is no set of the user's (a first run of djichart writes it
// where a first import goes).
std::optional<std::string> setInTheWay(const std::string& dir) {
    // An empty result means the write may go ahead: either there is no set, or the set is the
    // untouched sample. Any other set gives the refusal text.
    if (!holdsPriceSet(dir) || holdsSample(dir)) return std::nullopt;
    return dir + " holds a price set already; nothing was written (--replace writes over it)";
}

// The check of a write into `dir` under its lock: the same as before reading anything, for
// another writer may have written a set meanwhile; none with --replace.
WriteCheck replaceCheck(const std::string& dir, const Options& options) {
    // With --replace the result is an empty function, the same value that sampleCommand takes as
    // its default.
    if (options.contains(kReplace.name)) return {};
    // `dir` is captured by copy because the function is kept and called after replaceCheck has
    // returned, when the caller's reference may no longer hold.
    return [dir] { return setInTheWay(dir); };
}

// The row order matters, since runDjidata takes the first row that matches: with "import" above
// "import --append", the arguments "import --append a.csv" would run a plain import. Each function
// reads o[0], o[1] and so on in the order of the operand names in its row.
const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> kCommands{
        {{"sample"},
         {"DIR"},
         {kReplace},
         [](const Operands& o, const Options& options, auto& out, auto& err) {
             return sampleCommand(o[0], out, err, replaceCheck(o[0], options));
         },
         0},
        {{"import", "--append"},
         {"CSV", "DIR"},
         kColumnOptions,
         [](const Operands& o, const Options& options, auto& out, auto& err) {
             // Takes no replaceCheck and no --replace, for a set in DIR is expected here and must
             // not count as being in the way.
             return appendCommand(o[0], o[1], out, err, csvReadOptions(options));
         }},
        {{"import"},
         {"CSV", "DIR"},
         withReplace(kColumnOptions),
         [](const Operands& o, const Options& options, auto& out, auto& err) {
             // The folder is o[1] because CSV comes first; the 1 that closes this row names the
             // same operand for the early refusal, and the two must agree.
             return importCommand(o[0], o[1], out, err, csvReadOptions(options),
                                  replaceCheck(o[1], options));
         },
         1},
        {{"dump"},
         {"FILE"},
         {},
         [](const Operands& o, const Options&, auto& out, auto& err) {
             return dumpCommand(o[0], out, err);
         }},
        {{"check"},
         {"DIR"},
         {},
         [](const Operands& o, const Options&, auto& out, auto& err) {
             return checkCommand(o[0], out, err);
         }},
        {{"columns"},
         {"DIR"},
         {{"chart", cli::Takes::value},
          {"basis", cli::Takes::value},
          {"reversal", cli::Takes::value},
          {"from", cli::Takes::value},
          {"to", cli::Takes::value}},
         [](const Operands& o, const Options& options, auto& out, auto&) {
             // Gets no error stream: what goes wrong leaves as an exception, and reportingFailures
             // writes the message.
             return columnsCommand(o[0], options, out);
         }},
        {{"swings"},
         {"DIR"},
         {{"reversal", cli::Takes::value},
          {"basis", cli::Takes::value},
          {"from", cli::Takes::value},
          {"to", cli::Takes::value},
          {"csv", cli::Takes::flag}},
         [](const Operands& o, const Options& options, auto& out, auto&) {
             return swingsCommand(o[0], options, out);
         }},
        {{"deflate"},
         {"DIR", "CPI", "OUT"},
         {kReplace},
         [](const Operands& o, const Options& options, auto& out, auto& err) {
             // The check looks at OUT, the third operand, and not at DIR, which is the set being
             // read. The 2 that closes this row says the same to runDjidata.
             return deflateCommand(o[0], o[1], o[2], out, err, replaceCheck(o[2], options));
         },
         2},
    };
    return kCommands;
}

// Puts one space between words and none at the ends: {"import", "--append"} gives "import
// --append", and no words give an empty text.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string numberWord(size_t count) {
    static const std::array<const char*, 4> kWords{"none", "one", "two", "three"};
    // 0 to 3 have a word; from 4 on the digits are used, which also keeps the index inside the
    // array.
    return count < kWords.size() ? kWords[count] : std::to_string(count);
}

// Called when the two counts differ, so what remains after the first two cases is too few but at
// least one. For deflate, which wants three, one operand gives "only one was given".
std::string givenText(size_t given, size_t wanted) {
    if (given > wanted) return "more were given";
    if (given == 0) return "none was given";
    return "only " + numberWord(given) + (given == 1 ? " was" : " were") + " given";
}

// Why a name of the set at `path` shows no file: it is missing, or it is a link to nothing,
// as a name of the layout is when its file in the set folder is gone.
std::string missingText(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself. A call that follows links would find nothing for a
    // link to nothing, and the two cases could not be told apart.
    if (!fs::is_symlink(fs::symlink_status(path, error))) return "missing";
    // The target is shown as it is stored in the link, so it may be relative to the link's folder.
    // The error_code form keeps a link that vanishes in between from throwing.
    return "missing: a link to " + fs::read_symlink(path, error).string() + " that leads nowhere";
}

// Returns the status as well as writing the message, so that a caller can end with a single return
// statement.
int usageError(const std::string& message, std::ostream& err) {
    err << "djidata: " << message << "\nTry 'djidata --help'.\n";
    return kExitUsage;
}

}  // namespace

int sampleCommand(const std::string& dir, std::ostream& out, std::ostream& err,
                  const WriteCheck& check) {
    // The derived files are made from these same records in memory, which keeps the seven files
    // one set.
    const std::vector<PriceRecord> daily = sampleDaily();
    const DerivedFiles derived = deriveFiles(daily);
    try {
        // The success line below is reached only when this returns. FileError is handled here;
        // other exceptions pass on to reportingFailures when the command was started by
        // runDjidata.
        writePriceSet(dir, daily, derived, err, check);
    } catch (const FileError& error) {
        err << "djidata: " << error.what() << '\n';
        return kExitFailure;
    }
    out << "Wrote the synthetic sample to " << dir << ": " << describePriceSet(daily, derived)
        << ".\n";
    return kExitSuccess;
}

// Prints the whole records without judging them, so a file that breaks the rules can still be
// looked at; checkCommand is the one that judges.
int dumpCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string text;
    try {
        text = readFileText(path);
    } catch (const FileError& error) {
        err << "djidata: " << error.what() << '\n';
        return kExitFailure;
    }
    const std::span<const uint8_t> bytes = textBytes(text);
    // The layout follows from the file name alone, without its folder. A copy under another name
    // may therefore be read with another record length.
    const int recordLength = recordLengthFor(fs::path(path).filename().string());
    const size_t length = static_cast<size_t>(recordLength);
    const bool daily = recordLength == kDailyRecordLength;
    out << (daily ? "record,date,flag,high,low,close\n" : "record,date,high,low,close\n");
    // The division drops an incomplete last record. With a length of 20, for example, 105 bytes
    // would make 5 records and leave 5 bytes for the message after the loop.
    const size_t records = bytes.size() / length;
    for (size_t n = 1; n <= records; ++n) {
        // Records are numbered from 1 in the output but lie from offset 0 in the file, hence n -
        // 1.
        const PriceRecord record = parseRecord(bytes.data() + (n - 1) * length, recordLength);
        // The date and the flag are raw bytes of the file, which may be damaged, so they go
        // through printableText before they reach the output.
        out << n << ',' << printableText(record.date.data(), record.date.size());
        if (daily) {
            out << ',' << printableText(&record.flag, 1);
        }
        out << ',' << decodePrice(record.high) << ',' << decodePrice(record.low) << ','
            << decodePrice(record.close) << '\n';
    }
    // Comes after the loop so that the whole records are printed even when the file ends in a
    // partial one; the status still tells of the failure.
    if (bytes.size() % length != 0) {
        err << "djidata: " << path << ": a trailing part of " << bytes.size() % length
            << " bytes after record " << records << " is not a whole record\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

// Goes on after a fault, so that one run lists the problems of all the files. `sound` only ever
// turns from true to false, and it decides at the end between the failure status and the summary.
int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        err << "djidata: " << dir << ": not a folder\n";
        return kExitFailure;
    }
    bool sound = true;
    std::vector<std::string> summary;
    std::optional<DatedRecords> daily;
    DerivedRecords derived;
    const std::vector<std::string> names = priceSetFileNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const fs::path path = fs::path(dir) / name;
        // Follows links, so a link to nothing counts as not present. A missing file sets no error;
        // `error` is set when the state of the path could not be found out, as in a folder without
        // search permission.
        const bool present = fs::exists(path, error);
        if (error) {
            err << "djidata: " << path.string() << ": " << error.message() << '\n';
            sound = false;
            continue;
        }
        if (!present) {
            // A derived file is read by the charts that need it, as the daily file by all.
            out << name << ": " << missingText(path)
                << (i == 0 ? "; the daily file is required\n"
                           : "; every derived file is required\n");
            sound = false;
            continue;
        }
        FileCheck check;
        try {
            // The text read is a temporary that lives until the end of this statement, so its
            // bytes stay valid while checkPriceFile works on them.
            check = checkPriceFile(name, textBytes(readFileText(path.string())));
        } catch (const FileError& failure) {
            err << "djidata: " << failure.what() << '\n';
            sound = false;
            continue;
        }
        for (const std::string& problem : check.problems) {
            out << problem << '\n';
        }
        sound = sound && check.problems.empty();
        // Has to come before the moves below, which leave check.records without a count to rely
        // on.
        summary.push_back(name + ": " + recordCount(check.records.size()) + ", " + check.firstDate +
                          " to " + check.lastDate);
        if (i != 0) {
            // Name 0 is the daily file, so names 1 to 6 go to slots 0 to 5. The records are kept
            // even when the file has problems; a file that was missing or unreadable leaves its
            // slot empty.
            derived[i - 1] = std::move(check.records);
        } else if (check.problems.empty()) {
            // Only a daily file without problems is kept, because mixedSetProblems wants sound
            // daily records. Otherwise `daily` stays empty and the comparison is left out, with
            // `sound` already false.
            daily = DatedRecords(std::move(check.records), std::move(check.days));
        }
    }
    // Files each sound in themselves can still be of two sets, as after a write cut short.
    if (daily) {
        for (const std::string& problem : mixedSetProblems(*daily, derived)) {
            out << problem << '\n';
            sound = false;
        }
    }
    if (!sound) {
        return kExitFailure;
    }
    for (const std::string& line : summary) {
        out << line << '\n';
    }
    // Every path that skips a summary line also clears `sound`, so here the count equals the
    // number of names in the set.
    out << "All " << summary.size() << " files are sound.\n";
    return kExitSuccess;
}

// The order of the steps counts: DIR is filled in before the operands are counted, and they are
// counted before writesSet is used as an index into them.
int runDjidata(const std::vector<std::string>& args, const std::optional<std::string>& dataFolder,
               std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return usageError("no command given", err);
    }
    const std::string& commandName = args[0];
    // Help and version are answered before the table is searched, and arguments after them are
    // ignored.
    if (commandName == "help" || commandName == "--help" || commandName == "-h") {
        out << kUsage;
        return kExitSuccess;
    }
    if (commandName == "--version") {
        out << "djidata " DJICHART_VERSION "\n";
        return kExitSuccess;
    }
    // The first row whose words lead the arguments; a longer form comes before a shorter.
    const std::vector<CommandRow>& table = commandTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRow& r) {
        // The size test comes first because std::equal would otherwise read past the end of `args`
        // when the command line is shorter than the row's words. As only leading words count,
        // "import a.csv --append" matches the plain import row, whose options do not include
        // append.
        return r.words.size() <= args.size() &&
               std::equal(r.words.begin(), r.words.end(), args.begin());
    });
    if (row == table.end()) {
        return usageError("unknown command '" + commandName + "'", err);
    }
    const std::string command = joined(row->words);
    const Operands rest(args.begin() + static_cast<ptrdiff_t>(row->words.size()), args.end());
    // Any number of operands is let through here, since how many are right depends on whether DIR
    // was left out, which is settled below.
    const Expected<cli::Parsed, std::string> parsed =
        cli::parseArguments(rest, row->options, cli::Operands::any);
    if (!parsed) {
        return usageError(command + ": " + parsed.error(), err);
    }
    // A copy, so that parsed->operands keeps what was typed and the message about a wrong count
    // can leave out the folder filled in here.
    Operands operands = parsed->operands;
    const size_t wanted = row->operands.size();
    const auto dir = std::ranges::find(row->operands, "DIR");
    const bool dirMayBeLeftOut = dir != row->operands.end();
    // Exactly one operand short is read as DIR left out. With two missing the folder is not filled
    // in, and the count below is refused.
    if (dirMayBeLeftOut && operands.size() + 1 == wanted) {
        if (!dataFolder) {
            return usageError(
                command + ": no DIR given, and no data folder for it: HOME is not set", err);
        }
        // The folder goes in at DIR's own place: for import, {a.csv} becomes {a.csv, folder}; for
        // deflate, {cpi.csv, out} becomes {folder, cpi.csv, out}.
        operands.insert(operands.begin() + (dir - row->operands.begin()), *dataFolder);
    }
    if (operands.size() != wanted) {
        // For example "dump takes one argument, FILE; none was given", or for deflate with one
        // operand "deflate takes three arguments, DIR CPI OUT (DIR may be left out); only one was
        // given".
        return usageError(command + " takes " + numberWord(wanted) +
                              (wanted == 1 ? " argument, " : " arguments, ") +
                              joined(row->operands) +
                              (dirMayBeLeftOut ? " (DIR may be left out); " : "; ") +
                              givenText(parsed->operands.size(), wanted),
                          err);
    }
    // Refused before anything is read; the write asks again under the folder's lock.
    bool overSample = false;
    if (row->writesSet && !parsed->options.contains(kReplace.name) &&
        holdsPriceSet(operands[*row->writesSet])) {
        if (const std::optional<std::string> refusal = setInTheWay(operands[*row->writesSet])) {
            err << "djidata: " << *refusal << '\n';
            return kExitFailure;
        }
        // Reached when the folder holds a set that setInTheWay lets pass, which is the untouched
        // sample. It has to be noted now, for after the write the sample is gone. With --replace
        // this block is skipped, and so is the closing message.
        overSample = true;
    }
    // The lambda may capture by reference because it is called before reportingFailures returns.
    const int status = reportingFailures(
        [&] { return row->run(operands, parsed->options, out, err); }, command, err);
    if (status == kExitSuccess && overSample) {
        out << "It replaced the synthetic sample that " << operands[*row->writesSet]
            << " held, untouched (djidata sample writes it again).\n";
    }
    return status;
}

// Exceptions of kinds not listed here pass through to the caller. `name` goes in front of messages
// that would not otherwise say which command failed.
int reportingFailures(const std::function<int()>& command, const std::string& name,
                      std::ostream& err) {
    const auto failure = [&](const std::string& message) {
        err << "djidata: " << message << '\n';
        return kExitFailure;
    };
    try {
        return command();
    } catch (const UsageError& error) {
        // The one handler that gives the status of a bad command line and the hint to --help; the
        // others give kExitFailure.
        return usageError(name + ": " + error.what(), err);
    } catch (const FileError& error) {
        return failure(error.what());
    } catch (const RecordLost& lost) {
        return failure(std::string(lost.what()) + "; it was cut short while it was read");
    } catch (const fs::filesystem_error& error) {
        // With a path the message is kept in the form "PATH: reason", like the tool's other file
        // messages; without one the library's own text has to do.
        return failure(error.path1().empty()
                           ? error.what()
                           : error.path1().string() + ": " + error.code().message());
    } catch (const std::bad_alloc&) {
        return failure(name + ": out of memory");
    }
}

}  // namespace dji
