// The renderer's records: texture slots, the context, programs, uniform locations and framebuffers.
// Plain handles only, so the world never includes a GL header.
#pragma once

namespace ogl {

// Texture slots, context, programs, uniform locations and framebuffers; all zero at start.
struct renderer_data { };

} // namespace ogl
