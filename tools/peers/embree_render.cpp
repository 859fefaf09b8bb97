// SPDX-License-Identifier: MIT
// Kolvane's scene rendered with Embree, the ray tracing kernel library, as a
// user who wants speed would write it: the four spheres as one geometry of
// sphere points, one thread, single precision, and the render's rays traced
// either one at a time or in packets of 16, whichever is faster. Its colours
// are summed front to back, each hit's weighted by the mirrors before it, as
// renderers do; the picture need only have Kolvane's colour classes.
//
//   kolvane_embree as-it-stands|dim-light|cheapest PICTURE.ppm [ROUNDS]
//       renders that form ROUNDS times (default 5) with single rays and with
//       packets, writes the picture and prints the fastest render, without
//       the scene's build: "Embree render: S ms (single rays), P ms
//       (packets of 16), fastest F ms".
// Debian 12 has Embree 3 and Debian 13 Embree 4, whose ray queries take no
// context; CMake says which (KOLVANE_EMBREE_VERSION).
#if KOLVANE_EMBREE_VERSION >= 4
#include <embree4/rtcore.h>
#else
#include <embree3/rtcore.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image.h"
#include "render.h"
#include "scene.h"
#include "scenes.h"
#include "trace_constants.h"

namespace {

// The four queries, the same calls in both versions but for Embree 3's
// context.
#if KOLVANE_EMBREE_VERSION >= 4
struct QueryContext {};
// An empty context is still passed so that the render loops read the same with either version. hit
// goes both ways: the caller fills the ray and an invalid geometry ID, and Embree shortens
// ray.tfar to the nearest hit and writes its IDs.
void intersect1(RTCScene scene, QueryContext& /*unused*/, RTCRayHit& hit) {
    rtcIntersect1(scene, &hit);
}
// The answer comes back in the ray itself: Embree sets tfar to minus infinity when something lies
// between tnear and tfar, and leaves it as it was otherwise. Callers therefore test tfar >= 0 for
// a clear path.
void occluded1(RTCScene scene, QueryContext& /*unused*/, RTCRay& ray) { rtcOccluded1(scene, &ray); }
// valid holds one int per lane, -1 to trace that lane and 0 to leave it alone, so finished rays
// can stay in the packet.
void intersect16(const int* valid, RTCScene scene, QueryContext& /*unused*/, RTCRayHit16& hits) {
    rtcIntersect16(valid, scene, &hits);
}
void occluded16(const int* valid, RTCScene scene, QueryContext& /*unused*/, RTCRay16& rays) {
    rtcOccluded16(valid, scene, &rays);
}
#else
struct QueryContext {
    RTCIntersectContext context{};
    // Embree 3 needs its context initialised before the first query. Doing it in the constructor
    // lets each render function make one context and reuse it for its whole picture.
    QueryContext() { rtcInitIntersectContext(&context); }
};
void intersect1(RTCScene scene, QueryContext& query, RTCRayHit& hit) {
    rtcIntersect1(scene, &query.context, &hit);
}
void occluded1(RTCScene scene, QueryContext& query, RTCRay& ray) {
    rtcOccluded1(scene, &query.context, &ray);
}
void intersect16(const int* valid, RTCScene scene, QueryContext& query, RTCRayHit16& hits) {
    rtcIntersect16(valid, scene, &query.context, &hits);
}
void occluded16(const int* valid, RTCScene scene, QueryContext& query, RTCRay16& rays) {
    rtcOccluded16(valid, scene, &query.context, &rays);
}
#endif

// Where a mirror or shadow ray starts beyond the surface it leaves: single
// precision cannot start it exactly on the surface as Kolvane does.
constexpr float RAY_START = 1e-4F;
// This must stay the width of RTCRayHit16 and RTCRay16, since the lane loops index their arrays
// with it. Another width needs other Embree types and queries too.
constexpr int PACKET = 16;

struct Float3 {
    float x;
    float y;
    float z;
};

Float3 operator+(Float3 a, Float3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Float3 operator-(Float3 a, Float3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Float3 operator*(float k, Float3 a) { return {k * a.x, k * a.y, k * a.z}; }
float dot(Float3 a, Float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not be zero: its length is divided by, and the result would be NaN.
Float3 normalized(Float3 a) { return (1.0F / std::sqrt(dot(a, a))) * a; }
Float3 toFloat3(const Vector& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
Float3 toFloat3(const Colour& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// The scene's constants in single precision, for one form.
struct Shading {
    // False for the form without a light. The render loops then trace no shadow rays and add
    // ambient terms alone.
    bool lit;
    Float3 lightPosition;
    Float3 lightColour;
    // Already multiplied by the sphere's colour, so a hit adds it with one scaling by the path's
    // weight.
    Float3 ambient[NUM_SPHERES];
    float reflectivity[NUM_SPHERES];
    float shininess[NUM_SPHERES];
    Float3 centre[NUM_SPHERES];
};

// The conversion from the scene's doubles happens once here, before any timing starts. The arrays
// keep the order of spheres, which the renderers rely on when they index them with Embree's
// primID.
Shading shadingFor(SceneForm form) {
    Shading shading{};
    shading.lit = form != SceneForm::CHEAPEST;
    shading.lightPosition = toFloat3(lights[0].position);
    shading.lightColour =
        form == SceneForm::DIM_LIGHT ? Float3{0.001F, 0.001F, 0.001F} : toFloat3(lights[0].colour);
    for (int i = 0; i < NUM_SPHERES; ++i) {
        shading.ambient[i] = toFloat3(spheres[i].ambient * spheres[i].colour);
        shading.reflectivity[i] = static_cast<float>(spheres[i].reflectivity);
        shading.shininess[i] = static_cast<float>(spheres[i].shininess);
        shading.centre[i] = toFloat3(spheres[i].centre);
    }
    return shading;
}

// All the spheres share one geometry, so a hit's primID is the sphere's index in spheres and the
// geometry ID serves just to tell a hit from a miss. The caller owns the returned scene and must
// release it.
RTCScene buildScene(RTCDevice device) {
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_SPHERE_POINT);
    // The buffer belongs to the geometry. Each point is four floats, the centre and then the
    // radius, so sphere 2 fills points[8] to points[11].
    auto* points = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4, 4 * sizeof(float), NUM_SPHERES));
    for (int i = 0; i < NUM_SPHERES; ++i) {
        points[4 * i] = static_cast<float>(spheres[i].centre.x);
        points[4 * i + 1] = static_cast<float>(spheres[i].centre.y);
        points[4 * i + 2] = static_cast<float>(spheres[i].centre.z);
        points[4 * i + 3] = static_cast<float>(spheres[i].radius);
    }
    // The order matters: the geometry is committed once its points are written, and the scene
    // after the geometry is attached. Attaching gives the scene its own reference, so the local
    // one can be released at once.
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    // Asks for a slower build that gives faster tracing, which suits a measurement that leaves the
    // build out.
    rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_HIGH);
    rtcCommitScene(scene);
    return scene;
}

// One hit's light terms: diffuse and highlight, each a factor of the light's
// colour, where the point sees the light; the shadow ray is the caller's.
struct LightTerms {
    bool facing;
    float diffuse;
    float highlight;
    Float3 towards;
    float distance;
};

// point must lie off the light, and normal and mirror must have unit length. The highlight is
// Phong's: the cosine between the mirror direction and the light, raised to the sphere's
// shininess. When facing is false the callers use none of the terms and cast no shadow ray.
LightTerms lightTerms(const Shading& shading, int sphere, Float3 point, Float3 normal,
                      Float3 mirror) {
    const Float3 toLight = shading.lightPosition - point;
    const float distance = std::sqrt(dot(toLight, toLight));
    const Float3 towards = (1.0F / distance) * toLight;
    const float diffuse = dot(normal, towards);
    const float highlight = std::pow(dot(mirror, towards), shading.shininess[sphere]) *
                            static_cast<float>(SPECULAR_WEIGHT);
    return {diffuse > 0, diffuse, highlight, towards, distance};
}

// Pixels are numbered along each row, row 0 first, the same split into column and row that the
// primary directions use. The two must agree or the picture is scrambled.
void putColour(Image& image, int pixel, Float3 colour) {
    putPixel(pixel % WIDTH, pixel / WIDTH, Colour(colour.x, colour.y, colour.z), image);
}

// What a hit adds and where its mirror ray goes.
struct Bounce {
    Float3 point;
    Float3 mirror;
    Float3 normal;
};

// t counts lengths of direction, which need not be a unit vector, so the mirror direction is
// normalized here. For example, direction (1, -1, 0) on normal (0, 1, 0) has dot product -1,
// giving (1, 1, 0) and then about (0.707, 0.707, 0).
Bounce bounceAt(const Shading& shading, Float3 origin, Float3 direction, float t, int sphere) {
    const Float3 point = origin + t * direction;
    const Float3 normal = normalized(point - shading.centre[sphere]);
    const Float3 mirror = normalized(direction - (2 * dot(normal, direction)) * normal);
    return {point, mirror, normal};
}

RTCRay rayFrom(Float3 origin, Float3 direction, float tnear, float tfar) {
    RTCRay ray{};
    ray.org_x = origin.x;
    ray.org_y = origin.y;
    ray.org_z = origin.z;
    ray.tnear = tnear;
    ray.dir_x = direction.x;
    ray.dir_y = direction.y;
    ray.dir_z = direction.z;
    ray.tfar = tfar;
    // With every mask bit set, the ray passes Embree's geometry mask test; a mask of zero would
    // match no geometry.
    ray.mask = static_cast<unsigned>(-1);
    return ray;
}

// Follows each pixel's path in a loop instead of by recursion. weight is the product of the
// reflectivities met so far: after two mirrors of 0.5, the third hit's terms count 0.25.
void renderSingle(RTCScene scene, const Shading& shading, Image& image) {
    QueryContext context;
    const Float3 eyePoint = toFloat3(eye);
    for (int pixel = 0; pixel < WIDTH * HEIGHT; ++pixel) {
        Float3 origin = eyePoint;
        Float3 direction = toFloat3(primaryDirection(pixel % WIDTH, pixel / WIDTH));
        Float3 colour{0, 0, 0};
        float weight = 1.0F;
        float start = 0.0F;
        for (int depth = 1; depth <= MAX_DEPTH; ++depth) {
            RTCRayHit hit{};
            hit.ray = rayFrom(origin, direction, start, INFINITY);
            // Embree writes the ID on a hit only, and the zero left by the initializer is a real
            // geometry's ID, so without this line a miss would look like a hit.
            hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            intersect1(scene, context, hit);
            if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
                break;
            }
            const int sphere = static_cast<int>(hit.hit.primID);
            colour = colour + weight * shading.ambient[sphere];
            // The last hit allowed adds its ambient term but no light and no mirror ray.
            // renderPackets stops at the same point, which keeps the two pictures alike.
            if (depth == MAX_DEPTH) {
                break;
            }
            const Bounce bounce = bounceAt(shading, origin, direction, hit.ray.tfar, sphere);
            if (shading.lit) {
                const LightTerms terms =
                    lightTerms(shading, sphere, bounce.point, bounce.normal, bounce.mirror);
                if (terms.facing) {
                    // towards has unit length, so ending the ray at distance stops it at the
                    // light, and a sphere beyond the light casts no shadow.
                    RTCRay shadow = rayFrom(bounce.point, terms.towards, RAY_START, terms.distance);
                    occluded1(scene, context, shadow);
                    if (shadow.tfar >= 0) {
                        colour = colour +
                                 (weight * (terms.diffuse + terms.highlight)) * shading.lightColour;
                    }
                }
            }
            // Comes after the light terms, because this hit's own reflectivity dims what its
            // mirror shows and not the hit itself.
            weight *= shading.reflectivity[sphere];
            // Written as a negation so that a NaN weight ends the path as well as a zero one.
            if (!(weight > 0)) {
                break;
            }
            origin = bounce.point;
            direction = bounce.mirror;
            start = RAY_START;
        }
        putColour(image, pixel, colour);
    }
}

// Does the work of renderSingle for 16 consecutive pixels at a time. The lanes advance through the
// depths together, and valid marks those still going; a lane that misses or runs out of weight is
// switched off while the others continue.
void renderPackets(RTCScene scene, const Shading& shading, Image& image) {
    QueryContext context;
    const Float3 eyePoint = toFloat3(eye);
    for (int first = 0; first < WIDTH * HEIGHT; first += PACKET) {
        Float3 origin[PACKET];
        Float3 direction[PACKET];
        Float3 colour[PACKET];
        float weight[PACKET];
        int valid[PACKET];
        for (int j = 0; j < PACKET; ++j) {
            const int pixel = first + j;
            // The last packet may reach past the picture. With 40 pixels, the packet starting at
            // 32 would use lanes 0 to 7 and switch off lanes 8 to 15.
            valid[j] = pixel < WIDTH * HEIGHT ? -1 : 0;
            origin[j] = eyePoint;
            direction[j] = toFloat3(primaryDirection(pixel % WIDTH, pixel / WIDTH));
            colour[j] = {0, 0, 0};
            weight[j] = 1.0F;
        }
        for (int depth = 1; depth <= MAX_DEPTH; ++depth) {
            RTCRayHit16 hits{};
            for (int j = 0; j < PACKET; ++j) {
                hits.ray.org_x[j] = origin[j].x;
                hits.ray.org_y[j] = origin[j].y;
                hits.ray.org_z[j] = origin[j].z;
                hits.ray.tnear[j] = depth == 1 ? 0.0F : RAY_START;
                hits.ray.dir_x[j] = direction[j].x;
                hits.ray.dir_y[j] = direction[j].y;
                hits.ray.dir_z[j] = direction[j].z;
                hits.ray.tfar[j] = INFINITY;
                hits.ray.mask[j] = static_cast<unsigned>(-1);
                hits.hit.geomID[j] = RTC_INVALID_GEOMETRY_ID;
            }
            intersect16(valid, scene, context, hits);
            RTCRay16 shadows{};
            // Kept apart from valid because a lane whose surface faces away from the light casts
            // no shadow ray yet still follows its mirror.
            int shadowValid[PACKET]{};
            LightTerms terms[PACKET]{};
            bool any = false;
            for (int j = 0; j < PACKET; ++j) {
                if (valid[j] == 0) {
                    continue;
                }
                if (hits.hit.geomID[j] == RTC_INVALID_GEOMETRY_ID) {
                    // Switching the lane off also keeps the weight step below from using the
                    // primID of a miss as an index.
                    valid[j] = 0;
                    continue;
                }
                const int sphere = static_cast<int>(hits.hit.primID[j]);
                colour[j] = colour[j] + weight[j] * shading.ambient[sphere];
                const Bounce bounce =
                    bounceAt(shading, origin[j], direction[j], hits.ray.tfar[j], sphere);
                if (depth == MAX_DEPTH) {
                    valid[j] = 0;
                    continue;
                }
                if (shading.lit) {
                    terms[j] =
                        lightTerms(shading, sphere, bounce.point, bounce.normal, bounce.mirror);
                    if (terms[j].facing) {
                        shadowValid[j] = -1;
                        shadows.org_x[j] = bounce.point.x;
                        shadows.org_y[j] = bounce.point.y;
                        shadows.org_z[j] = bounce.point.z;
                        shadows.tnear[j] = RAY_START;
                        shadows.dir_x[j] = terms[j].towards.x;
                        shadows.dir_y[j] = terms[j].towards.y;
                        shadows.dir_z[j] = terms[j].towards.z;
                        shadows.tfar[j] = terms[j].distance;
                        shadows.mask[j] = static_cast<unsigned>(-1);
                        any = true;
                    }
                }
                // The next ray can be stored before the shadow query runs, since shadows already
                // holds its own copy of the point and terms keeps the light factors.
                origin[j] = bounce.point;
                direction[j] = bounce.mirror;
            }
            if (any) {
                occluded16(shadowValid, scene, context, shadows);
                for (int j = 0; j < PACKET; ++j) {
                    // Both tests are needed: a lane without a shadow ray still has the initial
                    // tfar of 0, which would pass the second test alone.
                    if (shadowValid[j] != 0 && shadows.tfar[j] >= 0) {
                        colour[j] =
                            colour[j] + (weight[j] * (terms[j].diffuse + terms[j].highlight)) *
                                            shading.lightColour;
                    }
                }
            }
            bool going = false;
            for (int j = 0; j < PACKET; ++j) {
                if (valid[j] != 0) {
                    // Must follow the shadow step, which still needs the weight from before this
                    // hit. Lanes that missed or reached the last depth are already off and are
                    // skipped.
                    weight[j] *= shading.reflectivity[hits.hit.primID[j]];
                    valid[j] = weight[j] > 0 ? -1 : 0;
                    going = going || valid[j] != 0;
                }
            }
            if (!going) {
                break;
            }
        }
        // The second condition leaves out the lanes past the end of the picture, which have no
        // pixel to write.
        for (int j = 0; j < PACKET && first + j < WIDTH * HEIGHT; ++j) {
            putColour(image, first + j, colour[j]);
        }
    }
}

// Times whole renders, including primary directions and pixel writes, and keeps the fastest, the
// one least disturbed by other work on the machine. rounds must be at least 1, or the starting
// value of 1e30 comes back.
double millisecondsOf(void (*render)(RTCScene, const Shading&, Image&), RTCScene scene,
                      const Shading& shading, Image& image, int rounds) {
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        render(scene, shading, image);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

bool writePpm(const std::string& path, const Image& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
    bool written = true;
    // Image keeps its bottom row first and a PPM starts with the top one, so the rows are written
    // from the last to the first.
    for (int y = HEIGHT - 1; y >= 0; --y) {
        written =
            written && std::fwrite(image.pixels + 3 * y * WIDTH, 1, 3 * WIDTH, file) == 3 * WIDTH;
    }
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    SceneForm form = SceneForm::AS_IT_STANDS;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    // atoi gives 0 for text that is not a number, so such a ROUNDS is refused here along with zero
    // and negative counts. The argc test comes first, so argv[1] is parsed only when it was given.
    if (argc < 3 || argc > 4 || !parseSceneForm(argv[1], form) || rounds < 1) {
        std::fputs("usage: kolvane_embree as-it-stands|dim-light|cheapest PICTURE.ppm [ROUNDS]\n",
                   stderr);
        return 2;
    }
    RTCDevice device = rtcNewDevice("threads=1");
    if (device == nullptr) {
        std::fputs("kolvane_embree: Embree has no device\n", stderr);
        return 1;
    }
    RTCScene scene = buildScene(device);
    const Shading shading = shadingFor(form);
    Image* image = allocateImage();
    const double single = millisecondsOf(renderSingle, scene, shading, *image, rounds);
    // The packets run last, so image holds their picture afterwards, and a further render is
    // needed only if single rays were faster. That extra render is not timed.
    const double packets = millisecondsOf(renderPackets, scene, shading, *image, rounds);
    // The picture of the faster way; both make the same one.
    if (single < packets) {
        renderSingle(scene, shading, *image);
    }
    const bool written = writePpm(argv[2], *image);
    // The scene and device are released before the result of the write is looked at, so both ways
    // out pass through here.
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    if (!written) {
        std::fprintf(stderr, "kolvane_embree: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("Embree render: %.3f ms (single rays), %.3f ms (packets of %d), fastest %.3f ms\n",
                single, packets, PACKET, std::min(single, packets));
    return 0;
}
