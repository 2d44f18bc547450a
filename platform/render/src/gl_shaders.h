// The GL backend's two programs: lit meshes and the 2D quads.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace render::gl {

// A linked program from vertex and fragment source; 0 (logged) on failure.
GLuint BuildProgram(const char* label, const char* vertexSource, const char* fragmentSource);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace render::gl
