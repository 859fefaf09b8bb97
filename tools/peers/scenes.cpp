// SPDX-License-Identifier: MIT
#include "scenes.h"

#include <cstdio>
#include <sstream>

#include "image.h"
#include "scene.h"
#include "trace.h"

namespace {

// A light this dim adds at most 50 hits * (1 + 0.6) * 0.001 = 0.08 to a
// channel, below the colour classes' threshold of 32/256: the picture's
// classes stay those of the black light.
constexpr double DIM_LIGHT_LEVEL = 0.001;

// Kolvane's diffuse term has weight 1: shade() adds diffuse * light colour.
constexpr double DIFFUSE_WEIGHT = 1.0;

// Every number with the 17 significant digits that give back the same double.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string triple(double a, double b, double c, const char* separator) {
    return number(a) + separator + number(b) + separator + number(c);
}

bool hasLight(SceneForm form) { return form != SceneForm::CHEAPEST; }

Colour lightColour(SceneForm form) {
    return form == SceneForm::DIM_LIGHT ? Colour(DIM_LIGHT_LEVEL) : lights[0].colour;
}

double diffuseWeight(SceneForm form) { return hasLight(form) ? DIFFUSE_WEIGHT : 0.0; }

double highlightWeight(SceneForm form) { return hasLight(form) ? SPECULAR_WEIGHT : 0.0; }

}  // namespace

bool parseSceneForm(const std::string& name, SceneForm& form) {
    if (name == "as-it-stands") {
        form = SceneForm::AS_IT_STANDS;
    } else if (name == "dim-light") {
        form = SceneForm::DIM_LIGHT;
    } else if (name == "cheapest") {
        form = SceneForm::CHEAPEST;
    } else {
        return false;
    }
    return true;
}

// Tachyon's camera frame is left-handed, so the whole scene is mirrored in x
// and the picture comes out the right way round. Its frustum is the image
// plane at distance 1 and it samples pixel x at l + (x + 1) (r - l) / WIDTH,
// one pixel from where Kolvane's lower-left corners are (u = 2x / WIDTH - 1):
// the frustum is shifted by one pixel to sample the same rays.
std::string tachyonScene(SceneForm form) {
    const auto mirrored = [](const Vector& v) { return triple(-v.x, v.y, v.z, " "); };
    const double pixelWidth = 2.0 / WIDTH;
    const double pixelHeight = 2.0 / HEIGHT;
    std::ostringstream out;
    out << "BEGIN_SCENE\n"
        << "RESOLUTION " << WIDTH << " " << HEIGHT << "\n"
        << "CAMERA\n"
        << "  PROJECTION PERSPECTIVE\n"
        << "  ZOOM 1.0\n"
        << "  ASPECTRATIO 1.0\n"
        << "  ANTIALIASING 0\n"
        << "  RAYDEPTH " << MAX_DEPTH << "\n"
        << "  CENTER " << mirrored(eye) << "\n"
        << "  VIEWDIR " << mirrored(forward) << "\n"
        << "  UPDIR " << mirrored(up) << "\n"
        << "  FRUSTUM " << number(-1 - pixelWidth) << " " << number(1 - pixelWidth) << " "
        << number(-1 - pixelHeight) << " " << number(1 - pixelHeight) << "\n"
        << "END_CAMERA\n"
        << "BACKGROUND 0 0 0\n";
    if (hasLight(form)) {
        const Colour c = lightColour(form);
        out << "LIGHT CENTER " << mirrored(lights[0].position) << " RAD 0 COLOR "
            << triple(c.r, c.g, c.b, " ") << "\n";
    }
    for (const Sphere& sphere : spheres) {
        out << "SPHERE CENTER " << mirrored(sphere.centre) << " RAD " << number(sphere.radius)
            << "\n  TEXTURE AMBIENT " << number(sphere.ambient) << " DIFFUSE "
            << number(diffuseWeight(form)) << " SPECULAR " << number(sphere.reflectivity)
            << " OPACITY 1.0";
        if (highlightWeight(form) > 0) {
            out << " PHONG PLASTIC " << number(highlightWeight(form)) << " PHONG_SIZE "
                << number(sphere.shininess);
        }
        out << "\n  COLOR " << triple(sphere.colour.r, sphere.colour.g, sphere.colour.b, " ")
            << " TEXFUNC 0\n";
    }
    out << "END_SCENE\n";
    return out.str();
}

// POV-Ray takes the camera's vectors as given: the ray of the pixel whose
// centre is at (i, j) of the image, from the top left, is direction +
// ((i + 0.5) / WIDTH - 0.5) right + (0.5 - (j + 0.5) / HEIGHT) up. With right
// and up twice Kolvane's unit vectors and direction moved back by half a
// pixel each way, that is Kolvane's forward + u right + v up exactly.
std::string povrayScene(SceneForm form) {
    const auto vector = [](const Vector& v) { return "<" + triple(v.x, v.y, v.z, ", ") + ">"; };
    const Vector direction = (forward - (1.0 / WIDTH) * right) - (1.0 / HEIGHT) * up;
    std::ostringstream out;
    out << "#version 3.7;\n"
        << "global_settings { assumed_gamma 1.0 max_trace_level " << MAX_DEPTH
        << " ambient_light rgb 1 }\n"
        << "background { rgb 0 }\n"
        << "camera {\n"
        << "  perspective\n"
        << "  location " << vector(eye) << "\n"
        << "  direction " << vector(direction) << "\n"
        << "  right " << vector(2.0 * right) << "\n"
        << "  up " << vector(2.0 * up) << "\n"
        << "}\n";
    if (hasLight(form)) {
        const Colour c = lightColour(form);
        out << "light_source { " << vector(lights[0].position) << " rgb <"
            << triple(c.r, c.g, c.b, ", ") << "> }\n";
    }
    for (const Sphere& sphere : spheres) {
        out << "sphere {\n"
            << "  " << vector(sphere.centre) << ", " << number(sphere.radius) << "\n"
            << "  pigment { rgb <"
            << triple(sphere.colour.r, sphere.colour.g, sphere.colour.b, ", ") << "> }\n"
            << "  finish { ambient " << number(sphere.ambient) << " diffuse "
            << number(diffuseWeight(form));
        if (highlightWeight(form) > 0) {
            out << " phong " << number(highlightWeight(form)) << " phong_size "
                << number(sphere.shininess);
        }
        out << " reflection { " << number(sphere.reflectivity) << " } }\n"
            << "}\n";
    }
    return out.str();
}
