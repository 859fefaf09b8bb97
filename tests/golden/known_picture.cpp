// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstdlib>

#include "known_picture_text.h"
#include "picture_figures.h"

namespace golden {

const PictureFigures& knownFigures() {
    static const PictureFigures KNOWN = [] {
        std::string errors;
        PictureFigures parsed = parseFigures(KNOWN_PICTURE_TEXT, errors);
        // The table is part of the build; a line it cannot read is a mistake
        // in the source, and comparing against half a table would hide it.
        if (!errors.empty()) {
            std::fprintf(stderr, "known_picture.txt has lines it cannot read:\n%s", errors.c_str());
            std::abort();
        }
        return parsed;
    }();
    return KNOWN;
}

}  // namespace golden
