// What an element draws: its sprite's texture file and frame count; the first element of a subtree
// by its definition's name, the subtree's root first, then its children depth first; and what is
// wrong with elements meant to draw given pictures or to stand side by side in their parent.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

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

// Each named element of the subtree that is missing or whose texture file does not end with its
// picture's name, one "name: path" a line; empty when all draw theirs.
inline std::string picture_faults(sys::state& s, ui::element& root,
	std::initializer_list<std::pair<std::string_view, std::string_view>> pictures) {
	std::string out;
	for(auto const& [name, picture] : pictures) {
		auto* e = named_in(s, root, name);
		std::string const path = e ? picture_of(s, *e).path : std::string("(no element)");
		if(!path.ends_with(picture))
			out += std::string(name) + ": " + path + "\n";
	}
	return out;
}

// Each of the parent's named children that is missing, reaches outside the parent's box or covers
// another of them, one a line; empty when they stand side by side inside it.
inline std::string side_by_side_faults(sys::state& s, ui::element& parent, std::initializer_list<std::string_view> names) {
	std::string out;
	auto const& whole = parent.base_data;
	for(auto a = names.begin(); a != names.end(); ++a) {
		auto* e = parent.find_child_by_name(s, *a);
		if(!e) {
			out += std::string(*a) + " missing\n";
			continue;
		}
		auto const& d = e->base_data;
		if(d.position_x < 0 || d.position_y < 0 || d.position_x + d.size_x > whole.size_x || d.position_y + d.size_y > whole.size_y)
			out += std::string(*a) + " outside\n";
		for(auto b = a + 1; b != names.end(); ++b) {
			auto* f = parent.find_child_by_name(s, *b);
			if(!f)
				continue;
			auto const& o = f->base_data;
			if(d.position_x < o.position_x + o.size_x && o.position_x < d.position_x + d.size_x
				&& d.position_y < o.position_y + o.size_y && o.position_y < d.position_y + d.size_y)
				out += std::string(*a) + " over " + std::string(*b) + "\n";
		}
	}
	return out;
}

} // namespace test_support
