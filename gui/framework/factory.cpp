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
	element::set_size_from_sprite(state, e.base_data);
	if(has_sprite(definition)) {
		auto const missing = missing_sprite_name(state, id);
		if(!missing.empty())
			report_missing_sprite(state, missing);
		if(!missing.empty() || e.sprite_missing(state))
			e.flags = uint8_t(e.flags | element::sprite_missing_mask);
	}
	e.on_create(state);
	auto& d = e.base_data;
	if((e.flags & element::sprite_missing_mask) != 0 && d.size_x == 0 && d.size_y == 0) {
		d.size_x = 16;
		d.size_y = 16;
	}
	// Without the renderer a sprite gives no size: then only a button without a sprite has its final size.
	bool const size_final = state.ui_data.textures.size || d.data.button.sprite == 0;
	if(get_kind(d) == element_kind::button && (d.size_x <= 0 || d.size_y <= 0) && d.name != 0 && size_final
		&& e.is_visible() && e.test_mouse(state, 0, 0, mouse_probe::click) == message_result::consumed)
		report_once(state.ui_data.reported_zero_size_elements, "zero-size clickable element",
			state.to_string_view(dcon::text_key(d.name)));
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
