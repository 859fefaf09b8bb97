// SPDX-License-Identifier: MIT
// The peer benchmark's helper (tools/bench/peers.sh):
//
//   kolvane_peers scene tachyon|povray as-it-stands|dim-light|cheapest
//       writes that form of the scene for that renderer to stdout;
//   kolvane_peers compare PICTURE.ppm
//       renders Kolvane's picture and prints the share of PICTURE's pixels in
//       the same colour class; exits 1 below MIN_AGREEMENT.
#include <cstdio>
#include <string>

#include "classes.h"
#include "image.h"
#include "render.h"
#include "scenes.h"

namespace {

// A peer whose camera samples the same rays puts every pixel in Kolvane's
// class, and one half a pixel off or mirrored far fewer (the shares
// measured: docs/performance.md, "Same picture"). 99% leaves room
// for a few pixels where a peer's own rounding sends a long chain of mirror
// images elsewhere, and none for a picture of another scene or view.
constexpr double MIN_AGREEMENT = 99.0;

int usage() {
    std::fputs(
        "usage: kolvane_peers scene tachyon|povray as-it-stands|dim-light|cheapest\n"
        "       kolvane_peers compare PICTURE.ppm\n",
        stderr);
    return 2;
}

int writeScene(const std::string& peer, const std::string& formName) {
    SceneForm form = SceneForm::AS_IT_STANDS;
    if (!parseSceneForm(formName, form) || (peer != "tachyon" && peer != "povray")) {
        return usage();
    }
    const std::string text = peer == "tachyon" ? tachyonScene(form) : povrayScene(form);
    return std::fputs(text.c_str(), stdout) >= 0 ? 0 : 1;
}

int compare(const std::string& path) {
    Picture theirs;
    std::string error;
    if (!readPpm(path, theirs, error)) {
        std::fprintf(stderr, "kolvane_peers: %s\n", error.c_str());
        return 1;
    }
    if (theirs.width != WIDTH || theirs.height != HEIGHT) {
        std::fprintf(stderr, "kolvane_peers: %s is %d x %d, not %d x %d\n", path.c_str(),
                     theirs.width, theirs.height, WIDTH, HEIGHT);
        return 1;
    }
    Image* image = allocateImage();
    renderImage(*image);
    const Picture ours = fromBottomUpRows(WIDTH, HEIGHT, image->pixels);
    const double agreement = classAgreement(ours, theirs);
    std::printf("%.3f%% of the pixels in the same colour class\n", agreement);
    if (agreement < MIN_AGREEMENT) {
        std::fprintf(stderr, "kolvane_peers: %s is not the same picture (below %.0f%%)\n",
                     path.c_str(), MIN_AGREEMENT);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "scene" && argc == 4) {
        return writeScene(argv[2], argv[3]);
    }
    if (command == "compare" && argc == 3) {
        return compare(argv[2]);
    }
    return usage();
}
