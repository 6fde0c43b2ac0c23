// What an element draws: its sprite's texture file and frame count; and the first element of a
// subtree by its definition's name, the subtree's root first, then its children depth first.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "gui/framework/element.hpp"

namespace test_support {

struct drawn_picture {
	std::string path; // empty without a sprite or a texture
	int32_t frames = 0;
};

inline drawn_picture picture_of(sys::state& s, ui::element const& e) {
	auto const& d = e.base_data;
	auto const kind = ui::get_kind(d);
	uint16_t const sprite = kind == ui::element_kind::button ? d.data.button.sprite
		: kind == ui::element_kind::image                    ? d.data.image.sprite
															 : uint16_t(0);
	if(sprite == 0 || size_t(sprite - 1) >= s.ui_definitions.gfx.size())
		return {};
	auto const& g = s.ui_definitions.gfx[sprite - 1];
	auto const t = g.primary_texture_handle;
	if(!t || size_t(t.index()) >= s.ui_definitions.textures.size())
		return {};
	return {std::string(s.to_string_view(dcon::text_key(s.ui_definitions.textures[size_t(t.index())]))),
		std::max<int32_t>(g.number_of_frames, 1)};
}

inline ui::element* named_in(sys::state& s, ui::element& e, std::string_view name) {
	if(auto* found = e.find_child_by_name(s, name))
		return found;
	for(int32_t i = 0; auto* child = e.child_at(i); ++i) {
		if(auto* found = named_in(s, *child, name))
			return found;
	}
	return nullptr;
}

} // namespace test_support
