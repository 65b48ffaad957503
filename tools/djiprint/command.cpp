/*
 * Runs the tool from its arguments to its exit status. The arguments become an Options, and checks
 * on them and on the output folder can refuse the run before a writer exists. The stream is then
 * opened and its emulation settled, and interpretStream passes sheets and warnings to a
 * WritingSink, which shares the list of writers with printCommand. The writers are finished last,
 * whether or not the stream could be read to its end.
 */
#include "command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/expected.h"
#include "cli/options.h"
#include "interpreter.h"
#include "plain_pdf.h"
#include "render.h"

namespace dji {

namespace {

// The usage text and the error for --dpi spell out this default and the two bounds below as plain
// digits, so a change here needs the same change there.
constexpr int kDefaultDpi = 150;
constexpr int kLowestDpi = 10;
// On a sheet of 8.5 by 11 inches this is 10200 by 13200 pixels, against 1275 by 1650 at the
// default.
constexpr int kHighestDpi = 1200;
// A stream of noise can give a warning for every few bytes; the first ones tell the story.
constexpr size_t kShownWarnings = 100;

constexpr std::string_view kUsage =
    "usage: djiprint [--emulation=epson24|epson9|ibm|hp|auto] [--pdf=FILE]\n"
    "                [--pdf-writer=cairo|plain] [--png=DIR] [--dpi=N] STREAM\n"
    "\n"
    "Prints a printer's byte stream as that printer would, on sheets of 8.5 by 11 inches.\n"
    "STREAM is a file, or - for standard input.\n"
    "\n"
    "  --emulation=NAME  the printer's command set: epson24 (Epson 24-pin), epson9\n"
    "                    (Epson 9-pin), ibm (IBM Proprinter), hp (HP LaserJet/DeskJet), or\n"
    "                    auto, the default: recognised from the stream's first sequence\n"
    "  --pdf=FILE        the sheets as the pages of a PDF file\n"
    "  --pdf-writer=NAME how the PDF is made: cairo, the default, or plain: by djiprint\n"
    "                    itself, with the text in Courier, as where cairo is missing\n"
    "  --png=DIR         each sheet as a grayscale PNG: DIR/0001.png, DIR/0002.png, ...;\n"
    "                    DIR holds none of an earlier run\n"
    "  --dpi=N           the PNG resolution, 10 to 1200 pixels per inch (default 150)\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "At least one of --pdf and --png is needed. A sequence the printer cannot carry out is\n"
    "a warning on standard error, with its offset in the stream; the rest still prints.\n"
    "Exit status: 0 done (warnings allowed), 1 a file could not be read or written or\n"
    "memory ran out, 2 bad options or a stream whose emulation cannot be recognised.\n";

// What parseOptions settled. Unless help or version is set, a successful parse has taken a STREAM
// operand and has at least one of pdf and png not empty. An empty pdf or png means that this
// output is not wanted.
struct Options {
    std::optional<Emulation> emulation;  // nothing: recognise it
    std::string pdf;
    bool plainPdf = false;  // the PDF made without cairo
    std::string png;
    int dpi = kDefaultDpi;
    std::string stream;
    bool help = false;
    bool version = false;
};

// The emulation `name` gives, nothing for auto (recognise it), or that it names none.
Expected<std::optional<Emulation>, std::string> emulationNamed(std::string_view name) {
    if (name == "epson24") return Emulation::epson24;
    if (name == "epson9") return Emulation::epson9;
    if (name == "ibm") return Emulation::ibm;
    if (name == "hp") return Emulation::hp;
    // This is a success that holds an empty optional, which the caller must keep apart from the
    // error below: both lack an emulation, but only the error ends the run.
    if (name == "auto") return std::nullopt;
    return Unexpected("unknown emulation '" + std::string(name) + "'");
}

// The names stand without their dashes, and parseOptions looks the options up by the same
// spelling, so a renamed option has to change in both places.
constexpr cli::OptionSpec kOptionSpecs[] = {
    {"emulation", cli::Takes::value},  {"pdf", cli::Takes::value}, {"png", cli::Takes::value},
    {"pdf-writer", cli::Takes::value}, {"dpi", cli::Takes::value}, {"help", cli::Takes::flag},
    {"version", cli::Takes::flag},
};

// Reads the command line, or says what is wrong with it.
Expected<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    const Expected<cli::Parsed, std::string> parsed =
        cli::parseArguments(args, kOptionSpecs, cli::Operands::any);
    if (!parsed) return Unexpected(parsed.error());
    Options options;
    options.help = parsed->options.contains("help");
    options.version = parsed->options.contains("version");
    if (const std::optional<std::string> name = parsed->value("emulation")) {
        Expected<std::optional<Emulation>, std::string> emulation = emulationNamed(*name);
        if (!emulation) return Unexpected(std::move(emulation).error());
        options.emulation = *emulation;
    }
    options.pdf = parsed->value("pdf").value_or("");
    if (const std::optional<std::string> writer = parsed->value("pdf-writer")) {
        if (*writer != "cairo" && *writer != "plain") {
            return Unexpected("unknown PDF writer '" + *writer + "'");
        }
        // Without --pdf this has no effect, because the choice of writer is read only when there
        // is a PDF to make.
        options.plainPdf = *writer == "plain";
    }
    options.png = parsed->value("png").value_or("");
    if (const std::optional<std::string> value = parsed->value("dpi")) {
        const std::string_view text = *value;
        int dpi = 0;
        const auto [end, error] = std::from_chars(text.data(), text.end(), dpi);
        // The number must fill the whole value: 300 passes, 300x stops before its end, 99999999999
        // overflows an int, and an empty value or +300 has no digits where from_chars wants them.
        // The bounds themselves are allowed.
        if (error != std::errc() || end != text.end() || dpi < kLowestDpi || dpi > kHighestDpi) {
            return Unexpected("--dpi wants a whole number from 10 to 1200, not '" + *value + "'");
        }
        options.dpi = dpi;
    }
    // A second operand is refused even beside --help or --version, as this comes before their
    // early return; a missing one is refused only after it.
    if (parsed->operands.size() > 1) {
        return Unexpected("only one STREAM, not also '" + parsed->operands[1] + "'");
    }
    // Neither needs a STREAM or an output, so stream may still be empty in what is returned. Wrong
    // values for the options above have already failed by now, with --help too.
    if (options.help || options.version) return options;
    if (parsed->operands.empty()) {
        return Unexpected("no STREAM: name a file, or - for standard input");
    }
    options.stream = parsed->operands[0];
    if (options.pdf.empty() && options.png.empty()) {
        return Unexpected("nothing to write: give --pdf or --png");
    }
    return options;
}

// Why the stream could not be read on.
std::string readFailure(const std::string& name, const std::string& error) {
    return "cannot read " + (name == "-" ? std::string("standard input") : name) + ": " + error;
}

// Whether `name` is one that a PNG folder gives the picture of a sheet.
bool isPictureName(const std::string& name) {
    // The number is read from the front of the name and turned back into a picture name, which
    // must match exactly. So 0001.png gives 1 and matches, while 1.png also gives 1 but differs
    // from 0001.png, and a user's own files in the folder do not count.
    int number = 0;
    const std::errc error = std::from_chars(name.data(), name.data() + name.size(), number).ec;
    return error == std::errc() && number >= 1 && pictureName(number) == name;
}

// The pictures of sheets that the PNG folder holds, in order: an earlier run's.
std::vector<std::filesystem::path> earlierPictures(const Options& options) {
    namespace fs = std::filesystem;
    std::vector<fs::path> pictures;
    if (options.png.empty()) return pictures;
    std::error_code error;
    // A folder that does not exist sets the error at once, so the loop never starts and the list
    // stays empty. The error_code forms keep such a folder from throwing.
    for (fs::directory_iterator entry(options.png, error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        if (isPictureName(entry->path().filename().string())) pictures.push_back(entry->path());
    }
    // A directory is listed in no set order; sorting makes the first entry the one that the
    // refusal in printCommand names.
    std::ranges::sort(pictures);
    return pictures;
}

// An output that is the stream's own file, under any name, which writing would destroy: the
// PDF file, or one of the `pictures` of the PNG folder. Nothing when none is.
std::optional<std::string> outputOverStream(const Options& options,
                                            const std::vector<std::filesystem::path>& pictures) {
    namespace fs = std::filesystem;
    if (options.stream == "-") return std::nullopt;
    // A file that is not there is no file of the stream's.
    std::error_code missing;
    if (!options.pdf.empty() && fs::equivalent(options.pdf, options.stream, missing)) {
        return options.pdf;
    }
    for (const fs::path& picture : pictures) {
        if (fs::equivalent(picture, options.stream, missing)) return picture.string();
    }
    return std::nullopt;
}

// Hands every sheet to the writers and shows the first warnings.
class WritingSink : public SheetSink {
public:
    WritingSink(std::vector<std::unique_ptr<SheetWriter>>& writers, std::ostream& err)
        : writers_(writers), err_(err) {}

    void sheetEnded(const Sheet& sheet) override {
        // Counted here so that printCommand can tell a stream that printed nothing.
        ++sheets;
        for (const auto& writer : writers_) writer->add(sheet);
    }
    void warning(const StreamWarning& warning) override {
        // The count goes on past the limit so that the rest can be summed up at the end: of 130
        // warnings, 100 are shown and 30 reported as not shown.
        if (++warnings <= kShownWarnings) {
            err_ << "djiprint: offset " << warning.offset << ": " << warning.text << "\n";
        }
    }

    size_t sheets = 0;
    size_t warnings = 0;

private:
    std::vector<std::unique_ptr<SheetWriter>>& writers_;
    std::ostream& err_;
};

// The order of the steps matters: whatever can refuse the run comes before the writers are made,
// and the writers are finished only after the stream has been interpreted.
int printCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    Expected<Options, std::string> parsed = parseOptions(args);
    if (!parsed) {
        err << "djiprint: " << parsed.error() << "\n" << kUsage;
        return cli::kExitUsage;
    }
    // A reference that can be written through, since a recognised emulation is filled in below.
    Options& options = *parsed;
    // With both flags given, help wins.
    if (options.help) {
        out << kUsage;
        return cli::kExitSuccess;
    }
    if (options.version) {
        // The version is joined to the text at compile time, so the macro has to be a string
        // literal.
        out << "djiprint " DJICHART_VERSION "\n";
        return cli::kExitSuccess;
    }
    const std::vector<std::filesystem::path> pictures = earlierPictures(options);
    // Asked before the refusal of an earlier run's sheets, because that message tells the user to
    // remove them, and one of them may be the stream itself.
    if (const std::optional<std::string> output = outputOverStream(options, pictures)) {
        err << "djiprint: the output " << *output << " is the stream " << options.stream
            << "; name another output\n";
        return cli::kExitUsage;
    }
    // The sheets of this run would mix with those of an earlier one, numbered from 0001 again.
    if (!pictures.empty()) {
        err << "djiprint: --png=" << options.png << ": holds the sheets of an earlier run ("
            << pictures.front().filename().string() << (pictures.size() > 1 ? " and more" : "")
            << "); remove them or name another folder\n";
        return cli::kExitUsage;
    }
    // The stream is printed as it is read, so a pipe may go on for as long as it likes.
    std::ifstream file;
    if (options.stream != "-") {
        file.open(options.stream, std::ios::binary);
        if (!file) {
            // errno has to be read before another call can change it.
            err << "djiprint: cannot open " << options.stream << ": " << std::strerror(errno)
                << "\n";
            return cli::kExitFailure;
        }
    }
    // For standard input, file stays unopened. It is declared outside the branch above because the
    // stream is still read from it during interpretStream.
    StreamReader stream(options.stream == "-" ? in : file);
    if (!options.emulation) options.emulation = recogniseEmulation(stream.start(kRecognisedStart));
    // Tested before the missing emulation: a failed read can also leave nothing to recognise, and
    // it has its own message and exit status.
    if (const std::optional<std::string>& error = stream.readError()) {
        err << "djiprint: " << readFailure(options.stream, *error) << "\n";
        return cli::kExitFailure;
    }
    if (!options.emulation) {
        err << "djiprint: the stream's first sequence names no emulation; give --emulation\n";
        return cli::kExitUsage;
    }

    std::vector<std::unique_ptr<SheetWriter>> writers;
    if (!options.pdf.empty()) {
        writers.push_back(options.plainPdf ? makePlainPdfWriter(options.pdf)
                                           : makePdfWriter(options.pdf));
    }
    if (!options.png.empty()) writers.push_back(makePngWriter(options.png, options.dpi));
    // The sink only refers to the list of writers, so it is declared after them and is gone before
    // they are.
    WritingSink sink(writers, err);
    const std::optional<PrinterStop> stop = interpretStream(stream, *options.emulation, sink);
    if (sink.warnings > kShownWarnings) {
        err << "djiprint: " << sink.warnings - kShownWarnings << " more warnings not shown\n";
    }
    if (stop) {
        err << "djiprint: offset " << stop->offset << ": " << stop->why
            << "; the rest of the stream is not printed\n";
    }
    // From here a read error or a writer that cannot finish makes this a failure. Warnings, an
    // early stop and a stream without sheets do not change it.
    int status = cli::kExitSuccess;
    // The sheets of what was read are written all the same.
    if (const std::optional<std::string>& error = stream.readError()) {
        err << "djiprint: " << readFailure(options.stream, *error) << "\n";
        status = cli::kExitFailure;
    }
    if (sink.sheets == 0) err << "djiprint: the stream prints no sheet; nothing written\n";
    // The loop goes on after a failure, so a PDF that cannot be finished does not keep the PNG
    // writer from its own finish.
    for (const auto& writer : writers) {
        if (const Expected<void, std::string> finished = writer->finish(); !finished) {
            err << "djiprint: " << finished.error() << "\n";
            status = cli::kExitFailure;
        }
    }
    return status;
}

}  // namespace

int runDjiprint(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    // Sheets too large to hold or to draw end the run, not the process.
    try {
        return printCommand(args, in, out, err);
    } catch (const std::bad_alloc&) {
        // The writers and other locals of printCommand are already destroyed here, which gives
        // back their memory before the message is written. Other exceptions pass on to the caller.
        err << "djiprint: out of memory\n";
        return cli::kExitFailure;
    }
}

}  // namespace dji
