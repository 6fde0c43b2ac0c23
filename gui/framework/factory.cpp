// The index of definitions by name, and the report of a name the GUI files lack.
#include "gui/framework/factory.hpp"

#include <cstdio>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace ui {

void report_missing_definition(sys::state const& state, std::string_view name) {
	auto& reported = state.ui_data.reported_missing_definitions;
	if(reported.find(name) != reported.end())
		return;
	reported.emplace(name);
	std::fprintf(stderr, "missing GUI definition %.*s\n", int(name.size()), name.data());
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

element_definition_id find_child_definition(sys::state const& state, element_definition_id window, std::string_view name) noexcept {
	auto const* w = definition_of(state, window);
	if(!w || get_kind(*w) != element_kind::window || w->data.window.first_child == 0)
		return element_definition_id{};
	auto const key = state.key_lookup.find(name);
	if(key == state.key_lookup.end())
		return element_definition_id{};
	int32_t const first = w->data.window.first_child;
	for(int32_t id = first; id < first + int32_t(w->data.window.child_count) && id <= int32_t(UINT16_MAX); ++id) {
		auto const* child = definition_of(state, element_definition_id(uint16_t(id)));
		if(child && dcon::text_key(child->name) == *key)
			return element_definition_id(uint16_t(id));
	}
	return element_definition_id{};
}

} // namespace ui
