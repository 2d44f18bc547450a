// The GL backend's programs: lit meshes, the shadow map's depth, the sky and the 2D quads.
#pragma once

#include "gl_api.h"

#include <string>

namespace render::gl {

// A linked program from vertex and fragment source; 0 (logged) on failure.
GLuint BuildProgram(const char* label, const char* vertexSource, const char* fragmentSource);

// The mesh program's bodies, without their version line: each build puts the version
// and the switches of its effects (SUN_SHADOW, HAZE, BLOBS, UNLIT) in front.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace render::gl
