// SPDX-License-Identifier: MIT
// make_icon_header OUTPUT PNG...
//
// Writes a C++ header holding the PNG icons as _NET_WM_ICON wants them: for
// each icon its width, its height, then its pixels as 0xAARRGGBB, not
// premultiplied, left to right and top row first. The build makes it from
// packaging/icons, so the window shows the pixels the menu shows.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

bool appendIcon(const char* path, std::vector<std::uint32_t>& values) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        std::fprintf(stderr, "make_icon_header: %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_ARGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "make_icon_header: %s: %s\n", path, image.message);
        return false;
    }
    values.push_back(image.width);
    values.push_back(image.height);
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        values.push_back(static_cast<std::uint32_t>(pixels[at]) << 24 |
                         static_cast<std::uint32_t>(pixels[at + 1]) << 16 |
                         static_cast<std::uint32_t>(pixels[at + 2]) << 8 | pixels[at + 3]);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon_header OUTPUT PNG...\n");
        return 2;
    }
    std::vector<std::uint32_t> values;
    for (int i = 2; i < argc; ++i) {
        if (!appendIcon(argv[i], values)) {
            return 1;
        }
    }
    std::ofstream out(argv[1]);
    out << "// Made by make_icon_header from the PNG icons; not to be edited.\n"
           "#pragma once\n\n#include <cstdint>\n\n"
           "// Each icon: width, height, then the pixels as 0xAARRGGBB, top row first.\n"
           "constexpr std::uint32_t KOLVANE_ICONS[] = {\n";
    char number[16];
    for (std::size_t at = 0; at < values.size(); ++at) {
        std::snprintf(number, sizeof number, "0x%08x,", static_cast<unsigned int>(values[at]));
        out << number << ((at + 1) % 8 == 0 ? "\n" : " ");
    }
    out << "\n};\n";
    out.close();
    return out ? 0 : 1;
}
