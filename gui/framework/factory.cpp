// Making an element from its definition, the index of definitions by name, and the reports of what
// the GUI files lack: definitions, sprites and the sizes of clickable elements.
#include "gui/framework/factory.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace ui {

namespace {

// Writes "<what> <name>" to standard error the first time the name comes.
void report_once(std::set<std::string, std::less<>>& reported, char const* what, std::string_view name) {
	if(reported.find(name) != reported.end())
		return;
	reported.emplace(name);
	std::fprintf(stderr, "%s %.*s\n", what, int(name.size()), name.data());
}

bool has_sprite(element_definition const& d) noexcept {
	auto const kind = get_kind(d);
	return kind == element_kind::image || kind == element_kind::button;
}

} // namespace

void report_missing_definition(sys::state const& state, std::string_view name) {
	report_once(state.ui_data.reported_missing_definitions, "missing GUI definition", name);
}

void report_missing_sprite(sys::state const& state, std::string_view name) {
	report_once(state.ui_data.reported_missing_sprites, "missing sprite", name);
}

std::string_view missing_sprite_name(sys::state const& state, element_definition_id id) noexcept {
	auto const& missing = state.ui_definitions.missing_sprites;
	auto const at = std::lower_bound(missing.begin(), missing.end(), id,
		[](missing_sprite const& m, element_definition_id wanted) { return m.definition.value < wanted.value; });
	if(!id || at == missing.end() || at->definition != id)
		return {};
	return state.to_string_view(dcon::text_key(at->name));
}

void create_from_definition(sys::state& state, element& e, element_definition_id id, element_definition const& definition) {
	e.base_data = definition;
	// A button's negative size is no size: it takes the fallbacks of a size of 0.
	bool const negative_size = get_kind(definition) == element_kind::button && (definition.size_x < 0 || definition.size_y < 0);
	if(negative_size) {
		e.base_data.size_x = 0;
		e.base_data.size_y = 0;
	}
	element::set_size_from_sprite(state, e.base_data);
	if(has_sprite(definition)) {
		auto const missing = missing_sprite_name(state, id);
		if(!missing.empty())
			report_missing_sprite(state, missing);
		if(!missing.empty() || e.sprite_missing(state))
			e.flags = uint8_t(e.flags | element::sprite_missing_mask);
	}
	if((e.flags & element::sprite_missing_mask) != 0 && e.base_data.size_x == 0 && e.base_data.size_y == 0)
		e.flags = uint8_t(e.flags | element::size_stand_in_mask);
	e.on_create(state);
	auto& d = e.base_data;
	if((e.flags & element::size_stand_in_mask) != 0 && d.size_x == 0 && d.size_y == 0) {
		d.size_x = 16;
		d.size_y = 16;
	}
	if(get_kind(d) != element_kind::button || d.name == 0 || !e.is_visible())
		return;
	// Without the renderer a sprite gives no size: then only a button without a sprite has its final size.
	bool const size_final = state.ui_data.textures.size || d.data.button.sprite == 0;
	bool const written_zero = negative_size || (definition.flags & flag_zero_size_written) != 0;
	if((written_zero || ((d.size_x <= 0 || d.size_y <= 0) && size_final))
		&& e.test_mouse(state, 0, 0, mouse_probe::click) == message_result::consumed)
		report_once(state.ui_data.reported_zero_size_elements, "zero-size clickable element",
			state.to_string_view(dcon::text_key(d.name)));
}

namespace {

struct box {
	int32_t left, top, right, bottom;
	bool overlaps(box const& o) const noexcept {
		return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
	}
};

box box_in_parent(element const& parent, element const& child) noexcept {
	auto const at = element::child_position_unmirrored(parent, child);
	return box{at.x, at.y, at.x + child.base_data.size_x, at.y + child.base_data.size_y};
}

// The widest gap between a sprite-less button's box and the label beside it that it takes in.
constexpr int32_t label_gap = 4;

bool stands_in(element const& e) noexcept {
	return (e.flags & element::size_stand_in_mask) != 0 && get_kind(e.base_data) == element_kind::button;
}

// A sibling whose box a stand-in takes in: one drawn over it as a piece of its own. A hidden one
// draws nothing there, and a window or list draws only its children, so their boxes are mostly
// empty screen.
bool drawn_over(element& e) noexcept {
	auto const kind = get_kind(e.base_data);
	return e.is_visible() && kind != element_kind::window && kind != element_kind::listbox && !e.child_at(0);
}

// Gives the element the box, in its parent's space, and lays its text out again over it.
void take_box(sys::state& state, element& parent, element& e, box b) {
	auto const at = element::child_position_unmirrored(parent, e);
	auto& d = e.base_data;
	d.position_x = int16_t(std::clamp(d.position_x + (b.left - at.x), int32_t(INT16_MIN), int32_t(INT16_MAX)));
	d.position_y = int16_t(std::clamp(d.position_y + (b.top - at.y), int32_t(INT16_MIN), int32_t(INT16_MAX)));
	d.size_x = int16_t(std::clamp(b.right - b.left, 1, int32_t(INT16_MAX)));
	d.size_y = int16_t(std::clamp(b.bottom - b.top, 1, int32_t(INT16_MAX)));
	e.on_reset_text(state);
}

} // namespace

void widen_stand_in_sizes(sys::state& state, element& parent) {
	for(int32_t i = 0; auto* e = parent.child_at(i); ++i) {
		if(!stands_in(*e))
			continue;
		auto const at = element::child_position_unmirrored(parent, *e);
		box span{at.x, at.y, at.x + 16, at.y + 16};
		// The siblings drawn over it (earlier in the children, in front), as long as one more joins.
		bool joined = false;
		for(bool grew = true; grew;) {
			grew = false;
			for(int32_t j = 0; j < i; ++j) {
				auto* over = parent.child_at(j);
				auto const b = box_in_parent(parent, *over);
				if(!drawn_over(*over) || b.right <= b.left || b.bottom <= b.top || !span.overlaps(b))
					continue;
				box const wider{std::min(span.left, b.left), std::min(span.top, b.top), std::max(span.right, b.right),
					std::max(span.bottom, b.bottom)};
				if(wider.left != span.left || wider.top != span.top || wider.right != span.right || wider.bottom != span.bottom) {
					span = wider;
					grew = true;
				}
				joined = true;
			}
		}
		// The label standing beside it on its row: the first sibling after the joined ones in the file
		// (the next one drawn over it) when it is a text and its box touches the span's side or leaves a
		// gap of a few pixels.
		for(int32_t j = i; j-- > 0;) {
			auto* next = parent.child_at(j);
			auto const b = box_in_parent(parent, *next);
			if(!drawn_over(*next) || b.right <= b.left || b.bottom <= b.top)
				continue;
			if(span.overlaps(b))
				continue;
			bool const same_row = b.top < span.bottom && span.top < b.bottom;
			int32_t const gap = b.left >= span.right ? b.left - span.right : span.left - b.right;
			if(get_kind(next->base_data) == element_kind::text && same_row && gap >= 0 && gap <= label_gap) {
				span = box{std::min(span.left, b.left), std::min(span.top, b.top), std::max(span.right, b.right),
					std::max(span.bottom, b.bottom)};
				joined = true;
			}
			break;
		}
		if(joined)
			take_box(state, parent, *e, span);
	}
}

void fit_stand_in_sizes_to_row(sys::state& state, element& row) {
	for(int32_t i = 0; auto* e = row.child_at(i); ++i) {
		if(!stands_in(*e))
			continue;
		auto const at = element::child_position_unmirrored(row, *e);
		box const b{at.x, at.y, row.base_data.size_x, row.base_data.size_y};
		if(b.right > b.left && b.bottom > b.top)
			take_box(state, row, *e, b);
	}
}

element_definition_id definition_or_report(sys::state const& state, std::string_view name) {
	auto const id = find_definition_by_name(state, name);
	if(!id)
		report_missing_definition(state, name);
	return id;
}

element_definition_id find_definition_by_name(sys::state const& state, std::string_view name) noexcept {
	auto const key = state.key_lookup.find(name);
	if(key == state.key_lookup.end())
		return element_definition_id{};
	auto const found = state.ui_data.defs_by_name.find(*key);
	if(found == state.ui_data.defs_by_name.end())
		return element_definition_id{};
	return found->second;
}

void fill_definitions_by_name(sys::state& state) {
	auto& index = state.ui_data.defs_by_name;
	auto const& gui = state.ui_definitions.gui;
	index.clear();
	index.max_load_factor(0.8f);
	for(size_t i = gui.size(); i-- > 0;) {
		auto const& d = gui[i];
		if(is_top_level(d) && d.name != 0)
			index.insert_or_assign(dcon::text_key(d.name), element_definition_id(uint16_t(i + 1)));
	}
}

} // namespace ui
