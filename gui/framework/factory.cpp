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

} // namespace ui
