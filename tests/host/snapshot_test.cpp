/*
 * Checks the writing and reading of indexed PNG files, the drawing of a text screen as an image,
 * and the numbered snapshots that SnapshotWriter makes of a machine's shown screen. Images from
 * pattern or from the machine go out to a temporary folder, come back through readIndexedPng and
 * are compared by expectSameImage on indices and palette, not on final colours. Screens bundles a
 * machine with a writer for the tests that save snapshots. The failure tests require a
 * SnapshotError naming the file, and no number used up.
 */
#include "host/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/scripted_host.h"
#include "pc/font.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::TempDir;

// Makes a test image whose indices stay below `colours`, so each has a palette entry: x = 2, y = 1
// gives 17 % 16 = 1. `colours` must be from 1 to 256, as 0 would divide by zero and an index is
// one byte. The green value 255 - i differs for each entry, so swapped palette entries are
// noticed.
IndexedImage pattern(int width, int height, int colours) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.indices.push_back(static_cast<uint8_t>((x * 7 + y * 3) % colours));
        }
    }
    for (int i = 0; i < colours; ++i) {
        image.palette.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 5)});
    }
    return image;
}

void expectSameImage(const IndexedImage& actual, const IndexedImage& expected) {
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.palette, expected.palette);
    // Compared as one condition, so a mismatch reports only that the pixels differ. The lengths
    // must match too.
    EXPECT_TRUE(actual.indices == expected.indices);
}

TEST(IndexedPng, RoundTripKeepsIndicesAndPalette) {
    TempDir dir;
    const IndexedImage image = pattern(37, 11, 16);
    writeIndexedPng(dir / "p.png", image);
    expectSameImage(readIndexedPng(dir / "p.png"), image);
}

TEST(IndexedPng, ReadsPackedIndicesAsOneBytePerPixel) {
    // libpng's simplified writer packs a 16-entry colour map into 4 bits per pixel.
    TempDir dir;
    // At 4 bits each, 13 pixels take six and a half bytes, so every row ends in a half-used byte
    // that the reader must not take for another pixel.
    const IndexedImage image = pattern(13, 5, 16);
    // libpng needs the structure zeroed and its version set before use.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = 16;
    std::vector<uint8_t> colormap;
    for (const Rgb& c : image.palette) {
        // The colour map is plain bytes in the order red, green, blue, three for each entry.
        colormap.insert(colormap.end(), {c.red, c.green, c.blue});
    }
    const std::string path = (dir / "packed.png").string();
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.indices.data(), image.width,
                                        colormap.data()));
    expectSameImage(readIndexedPng(path), image);
}

TEST(IndexedPng, ErrorsNameTheFile) {
    TempDir dir;
    test::writeFile(dir / "not.png", "plain text");
    const IndexedImage image = pattern(4, 4, 2);
    png_image rgb{};
    rgb.version = PNG_IMAGE_VERSION;
    rgb.width = 4;
    rgb.height = 4;
    rgb.format = PNG_FORMAT_RGB;
    const std::vector<uint8_t> pixels(4 * 4 * 3, 200);
    const std::string rgbPath = (dir / "rgb.png").string();
    // A valid PNG, but with direct colours and no palette, so the reader has to refuse it. A row
    // stride of 0 tells libpng that the rows are packed together.
    ASSERT_TRUE(png_image_write_to_file(&rgb, rgbPath.c_str(), 0, pixels.data(), 0, nullptr));
    const std::filesystem::path cases[] = {dir / "not.png", rgbPath, dir / "missing.png"};
    for (const auto& path : cases) {
        try {
            readIndexedPng(path);
            ADD_FAILURE() << path << " was read";
        } catch (const SnapshotError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
    // A device is written as it is, and its error said.
    const std::pair<std::filesystem::path, std::string> unwritable[] = {
        {"/dev/full", "No space left on device"},
        {dir / "no" / "dir.png", "No such file or directory"}};
    // Linux lets /dev/full be opened but fails each write to it, so the error shows up only once
    // data is written out. The second path fails earlier, as its folder does not exist.
    for (const auto& [path, reason] : unwritable) {
        try {
            writeIndexedPng(path, image);
            ADD_FAILURE() << path << " was written";
        } catch (const SnapshotError& e) {
            EXPECT_EQ(e.what(), "cannot write " + path.string() + ": " + reason);
        }
    }
}

// The 6-bit range 0 to 63 is stretched over 0 to 255: 21 becomes 85, 42 becomes 170 and 63 becomes
// 255. Multiplying by 4 alone would stop at 252, short of full white.
TEST(Snapshot, PaletteIsTheDacInEightBits) {
    std::array<Dac, 16> dac{};
    dac[0] = {0, 1, 2};
    dac[1] = {21, 42, 63};
    const std::vector<Rgb> rgb = paletteTo8Bit(dac);
    ASSERT_EQ(rgb.size(), 16u);
    EXPECT_EQ(rgb[0], (Rgb{0, 4, 8}));
    EXPECT_EQ(rgb[1], (Rgb{85, 170, 255}));
}

TEST(Snapshot, TextScreenIsDrawnWithTheFontInTextColours) {
    TextScreen text;
    text.put(2, 3, "A", makeAttr(1, 14));
    text.put(24, 79, "\xDB", makeAttr(4, 12));
    const IndexedImage image = renderTextScreen(text);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    EXPECT_EQ(image.palette, paletteTo8Bit(Vga::defaultPalette()));
    // The glyph's own bits decide the colour expected of each pixel: 14 where set, 1 elsewhere.
    // Row 2, column 3 starts at pixel 24, 32.
    const Glyph& a = cp437Font()['A'];
    int foreground = 0;
    for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            const bool set = a[gy] & (0x80 >> gx);
            foreground += set;
            ASSERT_EQ(image.at(3 * 8 + gx, 2 * 16 + gy), set ? 14 : 1) << gx << "," << gy;
        }
    }
    // Guards against an empty glyph, with which the loop would pass on background alone.
    EXPECT_GT(foreground, 0);
    EXPECT_EQ(image.at(3 * 8 - 1, 2 * 16), 0);  // the blank cell beside it: 7 on 0
    EXPECT_EQ(image.at(639, 399), 12);          // the full block is all foreground
    // The first pixel of the last cell: 79 * 8 = 632 and 24 * 16 = 384.
    EXPECT_EQ(image.at(632, 384), 12);
}

// A machine whose screens are saved by a SnapshotWriter; no keystrokes are read.
struct Screens {
    // Members are built in the order they are declared, whatever the order here. `machine` comes
    // last, so the host, printer and clock it is given exist before it and are destroyed after it;
    // likewise `dir` must come before `writer`.
    Screens()
        : machine(std::make_unique<Machine>(host, printer, manual.clock(), MachineConfig{})) {}

    TempDir dir;
    SnapshotWriter writer{dir.path()};
    ScriptedHost host{{}};
    MemorySink printer;
    ManualClock manual;
    std::unique_ptr<Machine> machine;
};

TEST(Snapshot, TextSnapshotIsTheTextDumpAndItsPicture) {
    Screens s;
    // Each frame character is one byte on the screen but three bytes of UTF-8 in the text file.
    s.machine->text.print("HELLO \xC9\xCD\xBB", true);
    ASSERT_TRUE(s.writer.saveIfChanged(*s.machine));
    EXPECT_EQ(test::readFile(s.dir / "0001.txt"), s.machine->text.dumpText());
    // Code page 437 box corners come out as Unicode box drawing.
    EXPECT_TRUE(test::readFile(s.dir / "0001.txt")
                    .starts_with("HELLO \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "));
    expectSameImage(readIndexedPng(s.dir / "0001.png"), renderTextScreen(s.machine->text));
}

TEST(Snapshot, GraphicsSnapshotIsThePlaneWithTheCurrentPalette) {
    Screens s;
    Vga& vga = s.machine->vga;
    ASSERT_TRUE(vga.setMode(VideoMode::Graphics12h));
    vga.setPixel(0, 0, 9);
    vga.setPixel(639, 479, 15);
    // The point checked later, 105, 203, lies well inside the rectangle, so the test does not
    // depend on whether its edges are included.
    vga.fillRect(100, 200, 110, 205, 4);
    // Changed after drawing: the pixels keep index 4 and only the palette entry differs. Red is in
    // the low byte, so the file's entry reads 4, 130, 255 as red, green, blue.
    vga.setPalette(4, 63 * 65536 + 32 * 256 + 1);  // blue 63, green 32, red 1
    ASSERT_TRUE(s.writer.saveIfChanged(*s.machine));
    EXPECT_FALSE(std::filesystem::exists(s.dir / "0001.txt"));
    const IndexedImage image = readIndexedPng(s.dir / "0001.png");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(image.at(0, 0), 9);
    EXPECT_EQ(image.at(639, 479), 15);
    EXPECT_EQ(image.at(105, 203), 4);
    EXPECT_EQ(image.at(1, 0), 0);
    EXPECT_EQ(image.palette, paletteTo8Bit(vga.palette()));
    EXPECT_EQ(image.palette[4], (Rgb{4, 130, 255}));
}

// Each save is compared with the last one saved, and only what is on display counts. A skipped
// save uses no number, so eight calls leave five snapshots.
TEST(Snapshot, NumberedFromOneAndSavedOnlyWhenTheShownScreenChanged) {
    Screens s;
    Machine& m = *s.machine;
    const auto save = [&] { return s.writer.saveIfChanged(m); };
    EXPECT_TRUE(save());  // 0001: the first is always saved
    EXPECT_FALSE(save());
    m.text.print("x", false);
    EXPECT_TRUE(save());  // 0002
    EXPECT_FALSE(save());
    ASSERT_TRUE(m.vga.setMode(VideoMode::Graphics12h));
    EXPECT_TRUE(save());  // 0003: another mode
    m.text.print("hidden", false);
    EXPECT_FALSE(save());  // the text screen is not shown in mode 12h
    m.vga.setPixel(5, 5, 2);
    EXPECT_TRUE(save());  // 0004
    ASSERT_TRUE(m.vga.setMode(VideoMode::Text80));
    EXPECT_TRUE(save());  // 0005: back in text mode
    EXPECT_EQ(s.writer.count(), 5);
    for (const char* name : {"0001.txt", "0001.png", "0002.txt", "0002.png", "0003.png", "0004.png",
                             "0005.txt", "0005.png"}) {
        EXPECT_TRUE(std::filesystem::exists(s.dir / name)) << name;
    }
    // Graphics screens get a picture but no text file.
    EXPECT_FALSE(std::filesystem::exists(s.dir / "0003.txt"));
    EXPECT_FALSE(std::filesystem::exists(s.dir / "0006.png"));
    EXPECT_EQ(readIndexedPng(s.dir / "0004.png").at(5, 5), 2);
    // Text printed while hidden was kept and follows straight after the "x", so neither change of
    // mode cleared the text screen.
    EXPECT_NE(test::readFile(s.dir / "0005.txt").find("xhidden"), std::string::npos);
}

TEST(Snapshot, AnEarlierRunsSnapshotsAreTheFilesNamedAsSnapshots) {
    TempDir dir;
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(snapshotsIn(dir / "missing").empty());
    EXPECT_TRUE(snapshotsIn(dir.path()).empty());
    // Accepted names have at least four digits, more only when the number needs them, and end in
    // .txt or .png: 12345 passes, while 00001, 001 and 0000 do not. The files are created out of
    // order, and the result must be sorted.
    for (const char* name : {"0002.png", "0001.txt", "12345.png", "0000.png", "001.png",
                             "00001.png", "-001.png", "0001.jpg", "0001.png.bak", "notes.txt"}) {
        test::writeFile(dir / name, "");
    }
    // A folder is left out even when its name fits.
    std::filesystem::create_directory(dir / "0003.png");
    EXPECT_EQ(snapshotsIn(dir.path()), (std::vector<std::filesystem::path>{
                                           dir / "0001.txt", dir / "0002.png", dir / "12345.png"}));
}

// A file that cannot be written whole is not left cut or empty: the reason is said, and
// nothing is left under its name or the temporary one. A limit on the size of files stands
// for a full disk.
TEST(Snapshot, AWriteThatFailsLeavesNoFileAndSaysWhy) {
    Screens s;
    const IndexedImage image = pattern(64, 64, 16);
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a picture", [&] { writeIndexedPng(s.dir / "picture.png", image); }},
        {"a text snapshot", [&] { s.writer.saveIfChanged(*s.machine); }},
    };
    std::vector<std::string> said;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process. Ignored, it lets the write fail with "File too
    // large".
    const auto tooLarge = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit limited = before;
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 lets the picture start but
    // not finish. Only the soft limit is lowered, so it can be raised again without privileges.
    limited.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The limit holds for every file the process writes, including a log of the test's own output,
    // so results are collected here and checked after it is lifted.
    for (const Case& c : cases) {
        try {
            c.write();
            said.emplace_back("written");
        } catch (const SnapshotError& e) {
            said.emplace_back(e.what());
        }
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, tooLarge);
    // The text file is the one named for the snapshot, so it is written before the picture. The
    // messages give the final name, not the temporary one.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "cannot write " + (s.dir / "picture.png").string() + ": File too large",
                        "cannot write " + (s.dir / "0001.txt").string() + ": File too large"}));
    EXPECT_TRUE(std::filesystem::is_empty(s.dir.path()));
    EXPECT_EQ(s.writer.count(), 0);
}

TEST(Snapshot, FolderThatCannotBeWrittenIsAnErrorNamingTheFile) {
    Screens s;
    // Creating the writer neither makes the folder nor fails; the error comes with the first save.
    SnapshotWriter writer(s.dir / "missing");
    try {
        writer.saveIfChanged(*s.machine);
        FAIL() << "saved";
    } catch (const SnapshotError& e) {
        EXPECT_NE(std::string(e.what()).find((s.dir / "missing" / "0001.txt").string()),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(writer.count(), 0);
}

}  // namespace
}  // namespace dji
