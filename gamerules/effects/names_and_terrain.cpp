// Effects that rename provinces and state regions and change a province's terrain. A name in the
// payload is a text key less one, as a 32-bit value in two words, low word first; the stored key is the
// value plus one. A renamed province asks the map for new labels; a renamed region does not. They draw
// nothing.
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

dcon::text_key name_at(uint16_t const* words) noexcept {
	return dcon::text_key(uint32_t(words[0]) + (uint32_t(words[1]) << 16) + 1u);
}

void rename_province(sys::state& ws, dcon::province_id q, dcon::text_key name) {
	if(!q)
		return;
	ws.container.province.name[q] = name;
	ws.province_labels_dirty.store(1, std::memory_order_release);
}
void rename_region(sys::state& ws, dcon::state_definition_id d, dcon::text_key name) {
	if(d)
		ws.container.state_definition.name[d] = name;
}

// The terrain in a payload word (terrains are modifiers); none for 0 or a word beyond the modifiers.
void change_terrain(sys::state& ws, dcon::province_id q, uint16_t word) {
	if(q && word != 0 && word <= ws.container.modifier_size())
		ws.container.province.terrain[q] = dcon::modifier_id(word);
}

} // namespace

EFFECT_RUN(change_region_name_state) {
	if(auto const s = state_slot(ws, p))
		rename_region(ws, ws.container.state_instance.definition[s], name_at(node + 1));
	return 0;
}
EFFECT_RUN(change_region_name_province) {
	if(auto const q = province_slot(ws, p))
		rename_region(ws, ws.container.abstract_state_membership.state[q], name_at(node + 1));
	return 0;
}
EFFECT_RUN(change_province_name) {
	rename_province(ws, province_slot(ws, p), name_at(node + 1));
	return 0;
}
// The province is named in the payload (word 3), whatever the primary holds.
EFFECT_RUN(change_province_name_of_number) {
	auto const q = node[3] <= ws.container.province_size() ? dcon::province_id(node[3]) : dcon::province_id{};
	rename_province(ws, q, name_at(node + 1));
	return 0;
}

EFFECT_RUN(change_terrain_province) {
	change_terrain(ws, province_slot(ws, p), node[1]);
	return 0;
}
// The province in which the primary pop lives.
EFFECT_RUN(change_terrain_pop) {
	auto const pop = pop_slot(ws, p);
	change_terrain(ws, pop ? ws.container.pop_location.province[pop] : dcon::province_id{}, node[1]);
	return 0;
}

EFFECT_INSTANTIATE(change_region_name_state)
EFFECT_INSTANTIATE(change_region_name_province)
EFFECT_INSTANTIATE(change_province_name)
EFFECT_INSTANTIATE(change_province_name_of_number)
EFFECT_INSTANTIATE(change_terrain_pop)
EFFECT_INSTANTIATE(change_terrain_province)

} // namespace effect
