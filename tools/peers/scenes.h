// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The three forms in which the peer benchmark gives Kolvane's scene to
// another renderer.
enum class SceneForm {
    // As Kolvane has it: the black light with diffuse and highlight terms,
    // which a renderer may or may not skip.
    AS_IT_STANDS,
    // The light made dim instead of black, so that no renderer can skip its
    // shadow, diffuse and highlight work; too dim to change any colour class.
    DIM_LIGHT,
    // The cheapest scene with the same picture: no light, no diffuse term and
    // no highlight, only the ambient terms and the mirrors.
    CHEAPEST,
};

// Parses "as-it-stands", "dim-light" or "cheapest"; false for anything else.
bool parseSceneForm(const std::string& name, SceneForm& form);

// The scene in Tachyon's .dat format and in POV-Ray 3.7's language, written
// from the program's own scene, camera and tracer constants.
std::string tachyonScene(SceneForm form);
std::string povrayScene(SceneForm form);
