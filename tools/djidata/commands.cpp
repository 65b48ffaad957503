#include "commands.h"

#include <filesystem>
#include <functional>
#include <map>

#include "check.h"
#include "derive.h"
#include "field_text.h"
#include "price_set.h"
#include "sample.h"
#include "store/price_record.h"

namespace dji {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: djidata COMMAND ARGUMENT\n"
    "Makes, shows and checks the price files that djichart reads: the daily file\n"
    "TRNDHIST.DAT and the derived files TRH001.DAT to TRH006.DAT.\n"
    "\n"
    "Commands:\n"
    "  sample DIR   write a SYNTHETIC sample index into DIR: invented prices, not market\n"
    "               data, trading days from 1896-05-26 to 2026-12-18, from 40 to 48,000\n"
    "               points; the daily file and the six derived files\n"
    "  dump FILE    print a price file as CSV, prices in hundredths of a point\n"
    "  check DIR    check the price files in DIR (TRNDHIST.DAT is required) and print every\n"
    "               broken rule, or a summary when all are sound\n"
    "  help         print this text (also --help and -h)\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written or is faulty,\n"
    "2 a bad command line.\n";

int usageError(const std::string& message, std::ostream& err) {
    err << "djidata: " << message << "\nTry 'djidata --help'.\n";
    return kExitUsage;
}

std::string recordCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

int sampleCommand(const std::string& dir, std::ostream& out, std::ostream& err) {
    const std::vector<PriceRecord> daily = sampleDaily();
    const DerivedFiles derived = deriveFiles(daily);
    try {
        writePriceSet(dir, daily, derived);
    } catch (const FileError& error) {
        err << "djidata: " << error.what() << '\n';
        return kExitFailure;
    }
    out << "Wrote the synthetic sample to " << dir << ": " << kDailyFileName << ' '
        << recordCount(daily.size());
    for (int i = 0; i < kDerivedFileCount; ++i) {
        out << ", " << derivedFileName(i) << ' ' << recordCount(derived[i].size());
    }
    out << ".\n";
    return kExitSuccess;
}

int dumpCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const FileError& error) {
        err << "djidata: " << error.what() << '\n';
        return kExitFailure;
    }
    const int recordLength = recordLengthFor(fs::path(path).filename().string());
    const size_t length = static_cast<size_t>(recordLength);
    const bool daily = recordLength == kDailyRecordLength;
    out << (daily ? "record,date,flag,high,low,close\n" : "record,date,high,low,close\n");
    const size_t records = bytes.size() / length;
    for (size_t n = 1; n <= records; ++n) {
        const PriceRecord record = parseRecord(bytes.data() + (n - 1) * length, recordLength);
        out << n << ',' << printableText(record.date.data(), record.date.size());
        if (daily) {
            out << ',' << printableText(&record.flag, 1);
        }
        out << ',' << decodePrice(record.high) << ',' << decodePrice(record.low) << ','
            << decodePrice(record.close) << '\n';
    }
    if (bytes.size() % length != 0) {
        err << "djidata: " << path << ": a trailing part of " << bytes.size() % length
            << " bytes after record " << records << " is not a whole record\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        err << "djidata: " << dir << ": not a folder\n";
        return kExitFailure;
    }
    bool sound = true;
    std::vector<std::string> summary;
    for (const std::string& name : priceSetFileNames()) {
        const fs::path path = fs::path(dir) / name;
        const bool present = fs::exists(path, error);
        if (error) {
            err << "djidata: " << path.string() << ": " << error.message() << '\n';
            sound = false;
            continue;
        }
        if (!present) {
            if (name == kDailyFileName) {
                out << name << ": missing; the daily file is required\n";
                sound = false;
            }
            continue;
        }
        FileCheck check;
        try {
            check = checkPriceFile(name, readFileBytes(path.string()));
        } catch (const FileError& failure) {
            err << "djidata: " << failure.what() << '\n';
            sound = false;
            continue;
        }
        for (const std::string& problem : check.problems) {
            out << problem << '\n';
        }
        sound = sound && check.problems.empty();
        summary.push_back(name + ": " + recordCount(static_cast<size_t>(check.records)) + ", " +
                          check.firstDate + " to " + check.lastDate);
    }
    if (!sound) {
        return kExitFailure;
    }
    for (const std::string& line : summary) {
        out << line << '\n';
    }
    out << "All " << summary.size() << " files are sound.\n";
    return kExitSuccess;
}

int runDjidata(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    using Command = std::function<int(const std::string&, std::ostream&, std::ostream&)>;
    static const std::map<std::string, std::pair<Command, std::string>> kCommands{
        {"sample", {sampleCommand, "DIR"}},
        {"dump", {dumpCommand, "FILE"}},
        {"check", {checkCommand, "DIR"}},
    };
    if (args.empty()) {
        return usageError("no command given", err);
    }
    const std::string& name = args[0];
    if (name == "help" || name == "--help" || name == "-h") {
        out << kUsage;
        return kExitSuccess;
    }
    const auto command = kCommands.find(name);
    if (command == kCommands.end()) {
        return usageError("unknown command '" + name + "'", err);
    }
    const std::string& argument = command->second.second;
    if (args.size() != 2) {
        return usageError(name + " takes one argument, " + argument +
                              (args.size() < 2 ? "; none was given" : "; more were given"),
                          err);
    }
    return command->second.first(args[1], out, err);
}

}  // namespace dji
