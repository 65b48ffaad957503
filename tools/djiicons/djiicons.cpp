// djiicons SCREENS X Y SIZE OUT: the program's icons from the last page it drew in a headless
// run (the last NNNN.png of its --screens folder). The square of SIZE pixels at X, Y becomes
// OUT/djichart-48.png and OUT/djichart-256.png, shrunk as the terminal shrinks a page so that
// the one-pixel bars stay, and OUT/djichart.svg, the square's own pixels as rectangles.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_picture.h"
#include "host/snapshot.h"

namespace {

namespace fs = std::filesystem;
using dji::IndexedImage;

struct IconError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

fs::path lastSnapshot(const fs::path& folder) {
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    }
    if (pictures.empty()) throw IconError(folder.string() + ": no snapshot");
    return *std::ranges::max_element(pictures);
}

IndexedImage square(const IndexedImage& page, int left, int top, int size) {
    if (left < 0 || top < 0 || size <= 0 || left + size > page.width || top + size > page.height) {
        throw IconError("the square lies outside the page of " + std::to_string(page.width) +
                        " x " + std::to_string(page.height));
    }
    IndexedImage cut;
    cut.width = size;
    cut.height = size;
    cut.palette = page.palette;
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) cut.indices.push_back(page.at(x, y));
    }
    return cut;
}

std::string colour(const dji::Rgb& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// The background as one rectangle, then each column's runs of another colour: the bars of a
// chart page are upright, so a run is mostly a whole bar.
std::string svgOf(const IndexedImage& image) {
    const uint8_t background = image.at(0, 0);
    const std::string side = std::to_string(image.width);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 " +
        side + " " + side + "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + side +
        "\" height=\"" + side + "\" fill=\"" + colour(image.palette.at(background)) + "\"/>\n";
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height;) {
            const uint8_t index = image.at(x, y);
            int end = y + 1;
            while (end < image.height && image.at(x, end) == index) ++end;
            if (index != background) {
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"1\" height=\"" + std::to_string(end - y) + "\" fill=\"" +
                       colour(image.palette.at(index)) + "\"/>\n";
            }
            y = end;
        }
    }
    return svg + "</svg>\n";
}

int number(const char* text) {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (text[used] != '\0') throw IconError(std::string("not a number: ") + text);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: djiicons SCREENS X Y SIZE OUT\n";
        return 2;
    }
    try {
        const IndexedImage page = dji::readIndexedPng(lastSnapshot(argv[1]));
        const IndexedImage icon = square(page, number(argv[2]), number(argv[3]), number(argv[4]));
        const fs::path out = argv[5];
        fs::create_directories(out);
        for (const int size : {48, 256}) {
            dji::writeIndexedPng(out / ("djichart-" + std::to_string(size) + ".png"),
                                 dji::scaleImage(icon, size, size));
        }
        std::ofstream svg(out / "djichart.svg", std::ios::binary);
        svg << svgOf(icon);
        svg.close();
        if (!svg) throw IconError("cannot write " + (out / "djichart.svg").string());
    } catch (const std::exception& e) {
        std::cerr << "djiicons: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
