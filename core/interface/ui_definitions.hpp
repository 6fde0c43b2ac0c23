// The interface definitions of a scenario (sprites, textures, GUI elements, unit model actors, window extensions).
#pragma once
#include <cstdint>
#include <vector>

#include "core/interface/gfx_objects.hpp"
#include "core/interface/gui_element_definition.hpp"

namespace ui {

// Every id is the 1-based position in its vector; records are only appended.
struct definitions {
	std::vector<gfx_object> gfx;
	std::vector<uint32_t> textures; // text_key of each texture path
	std::vector<element_definition> gui;
	std::vector<emfx_object> emfx;
	std::vector<window_extension> extensions;
	std::vector<missing_sprite> missing_sprites; // ascending by definition id
};

} // namespace ui
