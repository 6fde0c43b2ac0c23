// Effects on province buildings: a change of a fort, naval base, bank or university level within what
// the owner's technology allows, one more level of a building in a nation's capital or its whole
// capital state, and the size of a province's resource gathering. They draw nothing.
#include <algorithm>

#include "core/definitions/game_definitions.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

using building = economy::province_building_type;

dcon::province_building_type_key key_of(building b) noexcept {
	return dcon::province_building_type_key(uint8_t(uint32_t(b) + 1));
}

// The level of a building in a province, or null when the array holds no such building.
uint8_t* level_of(sys::state& ws, dcon::province_id p, building b) noexcept {
	auto& levels = ws.container.province.building_level;
	auto const k = key_of(b);
	return k.value <= levels.key_count() ? &levels.get(p, k) : nullptr;
}
uint8_t max_level_of(sys::state const& ws, dcon::nation_id n, building b) noexcept {
	auto const& levels = ws.container.nation.max_building_level;
	auto const k = key_of(b);
	return k.value <= levels.key_count() ? levels.get(n, k) : uint8_t(0);
}

// Adds a signed amount to a building's level, kept between 0 and the owner's highest level. A province
// without an owner has no highest level and keeps its level. Whether the province has a level above 0
// after the change.
bool change_level(sys::state& ws, dcon::province_id p, building b, int16_t amount) {
	auto const owner = province_owner(ws, p);
	uint8_t* const level = owner ? level_of(ws, p, b) : nullptr;
	if(!level)
		return false;
	int32_t const changed = std::min(std::max(int32_t(*level) + int32_t(amount), 0), int32_t(max_level_of(ws, owner, b)));
	*level = uint8_t(changed);
	return *level != 0;
}

// Whether a province's modifiers allow a capital building effect: a value of the gating modifier above
// 1 forbids it. The forts have no gate.
bool gate_allows(sys::state const& ws, dcon::province_id p, sys::provincial_mod_offsets gate) noexcept {
	if(gate == sys::provincial_mod_offsets::none)
		return true;
	auto const& values = ws.container.province.modifier_values;
	auto const k = dcon::provincial_modifier_value_key(uint8_t(gate));
	float const v = k.value <= values.key_count() ? values.get(p, k) : 0.0f;
	return v <= 1.0f;
}
// One more level of a building, whatever the technology allows; a level of 255 stays.
bool raise_by_one(sys::state& ws, dcon::province_id p, building b, sys::provincial_mod_offsets gate) {
	uint8_t* const level = level_of(ws, p, b);
	if(!level || !gate_allows(ws, p, gate))
		return false;
	if(*level < 255)
		++*level;
	return true;
}
// The capital of a nation, or null.
dcon::province_id capital_of(sys::state const& ws, int32_t slot) noexcept {
	auto const n = nation_slot(ws, slot);
	return n ? province_slot(ws, ws.container.nation.capital[n].index()) : dcon::province_id{};
}
// Raises the building in every province of the capital's state; whether the nation has a capital state.
bool raise_in_capital_state(sys::state& ws, int32_t slot, building b, sys::provincial_mod_offsets gate) {
	auto const capital = capital_of(ws, slot);
	auto const s = capital ? state_slot(ws, ws.container.province.state_membership[capital].index())
		: dcon::state_instance_id{};
	if(!s)
		return false;
	state_provinces(ws, s, [&](dcon::province_id p) { (void)raise_by_one(ws, p, b, gate); });
	return true;
}
// Raises the building in the capital; whether it was raised.
bool raise_in_capital(sys::state& ws, int32_t slot, building b, sys::provincial_mod_offsets gate) {
	auto const capital = capital_of(ws, slot);
	return capital && raise_by_one(ws, capital, b, gate);
}
void railroads_changed(sys::state& ws) {
	ws.railroads_changed.store(1, std::memory_order_release);
}

} // namespace

EFFECT_RUN(rgo_size) {
	if(auto const q = province_slot(ws, p)) {
		float& size = ws.container.province.rgo_size[q];
		size = std::max(0.0f, size + float(int16_t(node[1])));
	}
	return 0;
}

// A change of one building's level in a province, or in every province of a state.
#define EFFECT_LEVEL_CHANGE(name_province, name_state, type)                                                           \
	EFFECT_RUN(name_province) {                                                                                         \
		(void)change_level(ws, province_slot(ws, p), type, int16_t(node[1]));                                           \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_RUN(name_state) {                                                                                            \
		if(auto const s = state_slot(ws, p))                                                                            \
			state_provinces(ws, s, [&](dcon::province_id q) { (void)change_level(ws, q, type, int16_t(node[1])); });   \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name_province)                                                                                   \
	EFFECT_INSTANTIATE(name_state)
EFFECT_LEVEL_CHANGE(fort_province, fort_state, building::fort)
EFFECT_LEVEL_CHANGE(bank_province, bank_state, building::bank)
EFFECT_LEVEL_CHANGE(university_province, university_state, building::university)
#undef EFFECT_LEVEL_CHANGE

// A naval base marks its state as having one; the mark is never taken back here.
EFFECT_RUN(naval_base_province) {
	auto const q = province_slot(ws, p);
	if(change_level(ws, q, building::naval_base, int16_t(node[1])))
		if(auto const s = state_slot(ws, ws.container.province.state_membership[q].index()))
			ws.container.state_instance.naval_base_is_taken.set(s, true);
	return 0;
}
EFFECT_RUN(naval_base_state) {
	auto const s = state_slot(ws, p);
	if(!s)
		return 0;
	bool any = false;
	state_provinces(ws, s, [&](dcon::province_id q) {
		any = change_level(ws, q, building::naval_base, int16_t(node[1])) || any;
	});
	if(any)
		ws.container.state_instance.naval_base_is_taken.set(s, true);
	return 0;
}

// The capital building codes come in pairs that differ only in a limit to the world's greatest level,
// which changes nothing here.
#define EFFECT_CAPITAL_BUILDING(whole_limit, whole_no_limit, capital_limit, capital_no_limit, type, gate)              \
	EFFECT_RUN(whole_limit) {                                                                                           \
		(void)raise_in_capital_state(ws, p, type, gate);                                                                \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_RUN(whole_no_limit) {                                                                                        \
		return code_def<code::whole_limit>::run(node, ws, p, t, f, r_lo, r_hi, chain);                                  \
	}                                                                                                                   \
	EFFECT_RUN(capital_limit) {                                                                                         \
		(void)raise_in_capital(ws, p, type, gate);                                                                      \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_RUN(capital_no_limit) {                                                                                      \
		return code_def<code::capital_limit>::run(node, ws, p, t, f, r_lo, r_hi, chain);                                \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(whole_limit)                                                                                     \
	EFFECT_INSTANTIATE(whole_no_limit)                                                                                  \
	EFFECT_INSTANTIATE(capital_limit)                                                                                   \
	EFFECT_INSTANTIATE(capital_no_limit)
EFFECT_CAPITAL_BUILDING(build_fort_in_capital_yes_whole_state_yes_limit, build_fort_in_capital_yes_whole_state_no_limit,
	build_fort_in_capital_no_whole_state_yes_limit, build_fort_in_capital_no_whole_state_no_limit, building::fort,
	sys::provincial_mod_offsets::none)
EFFECT_CAPITAL_BUILDING(build_bank_in_capital_yes_whole_state_yes_limit, build_bank_in_capital_yes_whole_state_no_limit,
	build_bank_in_capital_no_whole_state_yes_limit, build_bank_in_capital_no_whole_state_no_limit, building::bank,
	sys::provincial_mod_offsets::min_build_bank)
EFFECT_CAPITAL_BUILDING(build_university_in_capital_yes_whole_state_yes_limit,
	build_university_in_capital_yes_whole_state_no_limit, build_university_in_capital_no_whole_state_yes_limit,
	build_university_in_capital_no_whole_state_no_limit, building::university,
	sys::provincial_mod_offsets::min_build_university)
#undef EFFECT_CAPITAL_BUILDING

// The railroad level of a province, or of every province of a state, within the owner's highest
// level; the map is told once when there is a province or state to change.
EFFECT_RUN(infrastructure_province) {
	if(auto const province = province_slot(ws, p)) {
		(void)change_level(ws, province, building::railroad, int16_t(node[1]));
		railroads_changed(ws);
	}
	return 0;
}
EFFECT_RUN(infrastructure_state) {
	if(auto const s = state_slot(ws, p)) {
		state_provinces(ws, s,
			[&](dcon::province_id q) { (void)change_level(ws, q, building::railroad, int16_t(node[1])); });
		railroads_changed(ws);
	}
	return 0;
}
EFFECT_INSTANTIATE(infrastructure_province)
EFFECT_INSTANTIATE(infrastructure_state)

// A railroad changes the map: the whole-state form marks it after its loop even when no province was
// raised, the capital form only when it raised the level.
EFFECT_RUN(build_railway_in_capital_yes_whole_state_yes_limit) {
	if(raise_in_capital_state(ws, p, building::railroad, sys::provincial_mod_offsets::min_build_railroad))
		railroads_changed(ws);
	return 0;
}
EFFECT_RUN(build_railway_in_capital_yes_whole_state_no_limit) {
	return code_def<code::build_railway_in_capital_yes_whole_state_yes_limit>::run(node, ws, p, t, f, r_lo, r_hi, chain);
}
EFFECT_RUN(build_railway_in_capital_no_whole_state_yes_limit) {
	if(raise_in_capital(ws, p, building::railroad, sys::provincial_mod_offsets::min_build_railroad))
		railroads_changed(ws);
	return 0;
}
EFFECT_RUN(build_railway_in_capital_no_whole_state_no_limit) {
	return code_def<code::build_railway_in_capital_no_whole_state_yes_limit>::run(node, ws, p, t, f, r_lo, r_hi, chain);
}

EFFECT_INSTANTIATE(rgo_size)
EFFECT_INSTANTIATE(naval_base_province)
EFFECT_INSTANTIATE(naval_base_state)
EFFECT_INSTANTIATE(build_railway_in_capital_yes_whole_state_yes_limit)
EFFECT_INSTANTIATE(build_railway_in_capital_yes_whole_state_no_limit)
EFFECT_INSTANTIATE(build_railway_in_capital_no_whole_state_yes_limit)
EFFECT_INSTANTIATE(build_railway_in_capital_no_whole_state_no_limit)

} // namespace effect
