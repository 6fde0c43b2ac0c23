// The renderer's records: texture slots, the context, programs, uniform locations and framebuffers.
// Plain handles only, so the world never includes a GL header.
#pragma once

// Textures, texture slots and flag tables.
#include "core/interface/texture_records.hpp"

namespace ogl {

// Texture slots, context, programs, uniform locations and framebuffers; all zero at start.
struct renderer_data {
	// Texture slots and flag tables.
	texture_tables textures;
};

} // namespace ogl
