/*
 * Saves the machine's shown screen as numbered files and reads indexed PNGs back. SnapshotWriter
 * compares the screen with the one it saved last and hands a changed one to writeTextFile and
 * writeIndexedPng, which share writeWhole for opening, closing and reporting. The two PNG stream
 * functions keep the libpng calls apart and bring an error back as false with a message, which
 * becomes a SnapshotError further up. snapshotsIn finds earlier files by the naming rule the
 * writer uses, since both go through snapshotStem.
 */
#include "host/snapshot.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "base/whole_file.h"

namespace dji {

namespace {

// libpng reports errors by longjmp; the handlers keep the message for the exception that
// is thrown once the libpng call has been left.
struct PngFailure {
    // A fixed buffer, so that pngError needs no allocation; a message over 199 characters is cut.
    char message[200] = "";
};

// libpng requires that an error handler does not return, so this one leaves by the jump to the
// setjmp of the stream function that is running.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// Given to libpng because its default handler would print warnings on standard error.
void pngWarning(png_structp, png_const_charp) {}

// libpng's own writer says only "Write Error": these say why.
void writePngData(png_structp png, png_bytep data, size_t length) {
    // png_error does not return: it ends in pngError, which copies the text of errno before
    // another call can change it.
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length) {
        png_error(png, std::strerror(errno));
    }
}

void flushPngData(png_structp png) {
    if (std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))) != 0) {
        png_error(png, std::strerror(errno));
    }
}

// No object with a destructor lives in the two functions below, so the longjmp of an error
// skips nothing.
bool writePngStream(std::FILE* file, const IndexedImage& image, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngError, pngWarning);
    // info is null when either structure could not be made, so one test covers both; the destroy
    // call accepts a png that is null.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    // An error in a libpng call below comes back here with a non-zero value. png and info are set
    // before setjmp and not changed until they are destroyed, so they still hold after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, writePngData, flushPngData);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[PNG_MAX_PALETTE_LENGTH];
    for (size_t i = 0; i < image.palette.size(); ++i) {
        palette[i] = {image.palette[i].red, image.palette[i].green, image.palette[i].blue};
    }
    png_set_PLTE(png, info, palette, static_cast<int>(image.palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Row y starts at index y * width: with a width of 640, row 2 starts at 1280. The cast
        // makes the product a size_t before it can overflow an int.
        png_write_row(png, image.indices.data() + static_cast<size_t>(y) * image.width);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readPngStream(std::FILE* file, IndexedImage& image, PngFailure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // A file of another kind is refused through png_error, so it takes the same cleanup path as a
    // damaged one.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_error(png, "not a non-interlaced indexed-colour PNG");
    }
    png_set_packing(png);  // one byte per index whatever the bit depth
    // Must follow the packing request and come before the first row: it makes libpng deliver rows
    // of one byte per pixel, the layout that indices is sized for below.
    png_read_update_info(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    // The entries belong to libpng and go away with its structures, hence the copy into the image.
    png_get_PLTE(png, info, &palette, &entries);
    image.palette.clear();
    for (int i = 0; i < entries; ++i) {
        image.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.indices.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        png_read_row(png, image.indices.data() + static_cast<size_t>(y) * image.width, nullptr);
    }
    // Reads on to the end of the PNG, so a file cut off after its last row is an error too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Call it straight after the failing call, since a later one may change errno.
std::string describeErrno(const std::filesystem::path& path) {
    return path.string() + ": " + std::strerror(errno);
}

// Writes the file `path` by `write`, which writes into the open file and gives why it could
// not, if it could not; throws SnapshotError naming `path`. A file is written whole or not at
// all (WholeFile).
template <typename Write>
void writeWhole(const std::filesystem::path& path, const Write& write) {
    WholeFile whole(path, ".djichart-tmp");
    std::FILE* file = std::fopen(whole.written().c_str(), "wb");
    if (file == nullptr) {
        throw SnapshotError("cannot write " + describeErrno(path));
    }
    // The file is closed whether or not the writing worked, and the first failure is the one
    // reported, as it is nearest the cause.
    std::optional<std::string> failure = write(file);
    // Closing writes what stdio still holds, so a full disk shows up here at the latest.
    if (std::fclose(file) != 0 && !failure) {
        failure = std::strerror(errno);
    }
    // Reached with no failure only when writing and closing both worked, so an incomplete file is
    // never kept.
    if (!failure) {
        if (const Expected<void, std::string> kept = whole.keep(); !kept) failure = kept.error();
    }
    if (failure) {
        throw SnapshotError("cannot write " + path.string() + ": " + *failure);
    }
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    writeWhole(path, [&](std::FILE* file) -> std::optional<std::string> {
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            return std::strerror(errno);
        }
        return std::nullopt;
    });
}

}  // namespace

void writeIndexedPng(const std::filesystem::path& path, const IndexedImage& image) {
    writeWhole(path, [&](std::FILE* file) -> std::optional<std::string> {
        PngFailure failure;
        if (!writePngStream(file, image, failure)) {
            return failure.message;
        }
        return std::nullopt;
    });
}

IndexedImage readIndexedPng(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw SnapshotError("cannot read " + describeErrno(path));
    }
    IndexedImage image;
    PngFailure failure;
    // On failure the image may be partly filled; it is dropped by the throw below, after the file
    // has been closed for either outcome.
    const bool decoded = readPngStream(file, image, failure);
    std::fclose(file);
    if (!decoded) {
        throw SnapshotError("cannot read " + path.string() + ": " + failure.message);
    }
    return image;
}

namespace {

// The name of snapshot `number`, from 1, without its extension: 0001, 0002, ...
std::string snapshotStem(int number) {
    // Room for any int. Four digits are a minimum: 7 gives 0007 and 10000 gives 10000.
    char stem[16];
    std::snprintf(stem, sizeof stem, "%04d", number);
    return stem;
}

// Reads the stem as a number and prints it again, which must give the same text. 0007 passes; 7
// and 00007 both print as 0007 and fail, 12a leaves a character unread, and 0000 is below 1.
bool isSnapshotName(const std::filesystem::path& name) {
    const std::string stem = name.stem().string();
    int number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    return error == std::errc() && end == stem.data() + stem.size() && number >= 1 &&
           snapshotStem(number) == stem &&
           (name.extension() == ".txt" || name.extension() == ".png");
}

}  // namespace

bool SnapshotWriter::saveIfChanged(const Machine& machine) {
    const ShownScreen shown = shownScreen(machine);
    if (last_ == shown) {
        return false;
    }
    // count_ and last_ change only once the files are written. If a write throws, the next call
    // sees the screen as unsaved and tries the same number again.
    const std::string stem = snapshotStem(count_ + 1);
    if (shown.mode == VideoMode::Text80) {
        writeTextFile(folder_ / (stem + ".txt"), machine.text.dumpText());
    }
    writeIndexedPng(folder_ / (stem + ".png"), shownImage(machine));
    ++count_;
    last_ = shown;
    return true;
}

std::vector<std::filesystem::path> snapshotsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // A folder that cannot be opened gives an empty result, and an error on the way ends the loop
    // with what was found so far.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code unknown;  // a file whose type cannot be read is no snapshot
        if (entry->is_regular_file(unknown) && isSnapshotName(entry->path().filename())) {
            found.push_back(entry->path());
        }
    }
    // A directory is listed in no set order; sorted, 0001.png comes before 0001.txt and both
    // before 0002.png.
    std::ranges::sort(found);
    return found;
}

}  // namespace dji
