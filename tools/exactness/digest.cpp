// SPDX-License-Identifier: MIT
// Renders the picture headless and reports what a build produced: the SHA-256
// of the packed rows (bottom row first, as they lie in the image), the counts
// of the three colours that make up most of the picture and four sample
// pixels. Builds are compared by this report, not by their own assertions.
//
// The picture is coarse evidence: every colour is a sum of quarters, so a
// rounding difference shows only once it changes which sphere a ray hits.
// The second digest covers the doubles of every primary ray, its direction
// and its distance to each sphere, so that a build whose arithmetic drifts is
// caught even while its picture survives.
//
// With --raw it writes the packed rows to stdout instead, so that the digest
// can be checked against an independent sha256sum.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "image.h"
#include "intersect.h"
#include "render.h"
#include "scene.h"

namespace {

using Rgb = std::array<unsigned char, 3>;

constexpr std::uint32_t ROUND_CONSTANTS[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

std::uint32_t rotateRight(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

void compressBlock(std::array<std::uint32_t, 8>& state, const unsigned char* block) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
               (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<std::uint32_t, 8> v = state;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 =
            rotateRight(v[4], 6) ^ rotateRight(v[4], 11) ^ rotateRight(v[4], 25);
        const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const std::uint32_t t1 = v[7] + s1 + choice + ROUND_CONSTANTS[i] + w[i];
        const std::uint32_t s0 =
            rotateRight(v[0], 2) ^ rotateRight(v[0], 13) ^ rotateRight(v[0], 22);
        const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const std::uint32_t t2 = s0 + majority;
        v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    for (int i = 0; i < 8; ++i) {
        state[i] += v[i];
    }
}

std::string sha256(const unsigned char* data, std::size_t size) {
    std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::size_t offset = 0;
    for (; offset + 64 <= size; offset += 64) {
        compressBlock(state, data + offset);
    }
    // The tail, the 0x80 marker and the 64-bit big-endian bit length fill one
    // or two final blocks.
    unsigned char tail[128] = {};
    const std::size_t rest = size - offset;
    std::memcpy(tail, data + offset, rest);
    tail[rest] = 0x80;
    const std::size_t tailSize = rest + 9 <= 64 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    for (int i = 0; i < 8; ++i) {
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    for (std::size_t block = 0; block < tailSize; block += 64) {
        compressBlock(state, tail + block);
    }
    std::string hex;
    char word[9];
    for (std::uint32_t value : state) {
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(value));
        hex += word;
    }
    return hex;
}

// Little-endian IEEE bits, so that every CPU feeds the digest the same bytes.
void appendDouble(std::vector<unsigned char>& bytes, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

// The primary rays exactly as the render pass builds them.
std::vector<unsigned char> primaryRays() {
    std::vector<unsigned char> bytes;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Vector direction = primaryDirection(x, y);
            appendDouble(bytes, direction.x);
            appendDouble(bytes, direction.y);
            appendDouble(bytes, direction.z);
            for (const Sphere& sphere : spheres) {
                appendDouble(bytes, intersect(sphere, eye, direction));
            }
        }
    }
    return bytes;
}

Rgb pixelAt(const Image& image, int x, int y) {
    const int offset = 3 * (y * image.width + x);
    return {image.pixels[offset], image.pixels[offset + 1], image.pixels[offset + 2]};
}

}  // namespace

int main(int argc, char** argv) {
    Image* image = allocateImage();
    renderImage(*image);
    const std::size_t packedBytes = 3 * static_cast<std::size_t>(WIDTH) * HEIGHT;

    if (argc > 1 && std::strcmp(argv[1], "--raw") == 0) {
        return std::fwrite(image->pixels, 1, packedBytes, stdout) == packedBytes ? 0 : 1;
    }

    std::map<Rgb, int> counts;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            ++counts[pixelAt(*image, x, y)];
        }
    }

    std::printf("picture %s\n", sha256(image->pixels, packedBytes).c_str());
    const std::vector<unsigned char> rays = primaryRays();
    std::printf("rays %s\n", sha256(rays.data(), rays.size()).c_str());
    const Rgb countedColours[] = {{0, 0, 0}, {64, 64, 64}, {255, 255, 255}};
    for (const Rgb& colour : countedColours) {
        std::printf("count %d,%d,%d %d\n", colour[0], colour[1], colour[2], counts[colour]);
    }
    const int samples[][2] = {{140, 140}, {0, 0}, {140, 279}, {1, 59}};
    for (const auto& sample : samples) {
        const Rgb colour = pixelAt(*image, sample[0], sample[1]);
        std::printf("pixel %d,%d %d,%d,%d\n", sample[0], sample[1], colour[0], colour[1],
                    colour[2]);
    }
    return 0;
}
