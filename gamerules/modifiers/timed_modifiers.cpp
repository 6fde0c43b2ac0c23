// One modifier's values added into the value tables, and the timed-modifier lists of nations and provinces.
#include <span>

#include "core/state.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/modifiers/modifier_records.hpp"

namespace sys {

namespace {

// The entry of the modifier in a list, or null when the list lacks it.
dated_modifier* find_entry(std::span<dated_modifier> entries, dcon::modifier_id m) noexcept {
	for(auto& e : entries)
		if(e.mod_id == m.value)
			return &e;
	return nullptr;
}

// The merge of an addition: a permanent entry stays permanent, a timed one only ever lasts longer.
template<typename Id, typename Column>
void add_to_list(Column& lists, Id holder, dcon::modifier_id m, date expiration) {
	if(!holder || !m)
		return;
	if(auto* e = find_entry(lists.get(holder), m)) {
		if(!expiration)
			e->expiration = date{};
		else if(e->expiration && e->expiration < expiration)
			e->expiration = expiration;
		return;
	}
	lists.push_back(holder, dated_modifier{expiration, m.value, 0});
}

} // namespace

void apply_modifier_values_to_nation(sys::state& ws, dcon::nation_id n, dcon::modifier_id m) noexcept {
	if(!n || !m)
		return;
	add_national_values(ws, ws.container.modifier.national_values[m], n, 1.0f);
}

void apply_modifier_values_to_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m) noexcept {
	if(!p || !m)
		return;
	add_provincial_values(ws, ws.container.modifier.province_values[m], p, 1.0f);
	if(auto const owner = ws.container.province_ownership.nation[p])
		add_national_values(ws, ws.container.modifier.national_values[m], owner, 1.0f);
}

void add_modifier_to_nation(sys::state& ws, dcon::nation_id n, dcon::modifier_id m, date expiration) {
	add_to_list(ws.container.nation.current_modifiers, n, m, expiration);
}

void add_modifier_to_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m, date expiration) {
	add_to_list(ws.container.province.current_modifiers, p, m, expiration);
}

void remove_modifier_from_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m) {
	if(!p)
		return;
	auto& lists = ws.container.province.current_modifiers;
	auto const entries = lists.get(p);
	for(size_t i = entries.size(); i-- > 0;) {
		if(entries[i].mod_id == m.value) {
			entries[i] = entries.back();
			lists.resize(p, uint32_t(entries.size() - 1));
			return;
		}
	}
}

void toggle_modifier_from_province(sys::state& ws, dcon::province_id p, dcon::modifier_id m, date expiration) {
	if(!p || !m)
		return;
	if(find_entry(ws.container.province.current_modifiers.get(p), m))
		remove_modifier_from_province(ws, p, m);
	else
		ws.container.province.current_modifiers.push_back(p, dated_modifier{expiration, m.value, 0});
}

} // namespace sys
