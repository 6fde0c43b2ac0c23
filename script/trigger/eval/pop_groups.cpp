// The reads of a pop's conditions and the memo of their answers by group of pops.
#include "script/trigger/eval/pop_groups.hpp"

#include <cstring>

#include "core/state.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/value_modifier_folds.hpp"

namespace trigger {

namespace {

// The kind of object a scope's members see, and which of the pop's groups fixes that object: the
// members of the pop's location see a province that the pop's province fixes, the members of the
// capital of its owner a province that its owner fixes.
enum class seen : uint8_t { pop, province, state, nation };

uint8_t read_as(uint16_t const* node, seen kind, uint8_t fixed_by) noexcept;

uint8_t members_as(uint16_t const* node, seen kind, uint8_t fixed_by) noexcept {
	uint8_t r = pop_reads::none;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end && !(r & pop_reads::pop); m += node_length(m))
		r = uint8_t(r | read_as(m, kind, fixed_by));
	return r;
}

uint8_t read_at_pop(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::pop, pop_reads::pop);
	case codes::location_scope:
		return members_as(node, seen::province, pop_reads::province);
	case codes::state_scope_pop:
		return members_as(node, seen::state, pop_reads::state);
	case codes::country_scope_pop:
		return members_as(node, seen::nation, pop_reads::nation);
	case codes::capital_scope_pop:
		return members_as(node, seen::province, pop_reads::nation);
	case codes::has_pop_type_pop:
	case codes::strata_rich_pop:
	case codes::strata_middle_pop:
	case codes::strata_poor_pop:
		return pop_reads::type;
	case codes::is_primary_culture_pop:
	case codes::culture_group_pop:
		return pop_reads::culture;
	case codes::religion_pop:
		return pop_reads::religion;
	case codes::civilized_pop:
	case codes::primary_culture_pop:
		return pop_reads::nation;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_at_province(uint16_t const* node, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::province, fixed_by);
	case codes::owner_scope_province:
	case codes::country_scope_province:
		return members_as(node, seen::nation, fixed_by == pop_reads::province ? pop_reads::nation : fixed_by);
	case codes::state_scope_province:
		return members_as(node, seen::state, fixed_by == pop_reads::province ? pop_reads::state : fixed_by);
	case codes::life_rating_province:
	case codes::is_coastal_province:
	case codes::port_province:
	case codes::terrain_province:
	case codes::continent_province:
	case codes::is_colonial_province:
	case codes::is_capital_province:
	case codes::is_state_capital_province:
		return fixed_by;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_at_state(uint16_t const* node, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::state, fixed_by);
	case codes::owner_scope_state:
	case codes::country_scope_state:
		// The state's own owner: the state (or what fixed it) fixes it too.
		return members_as(node, seen::nation, fixed_by);
	case codes::life_rating_state:
	case codes::is_coastal_state:
		return fixed_by;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_at_nation(uint16_t const* node, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::generic_scope:
		return members_as(node, seen::nation, fixed_by);
	case codes::capital_scope:
		return members_as(node, seen::province, fixed_by);
	case codes::rank_nation:
	case codes::invention_technology_nation:
	case codes::civilized_nation:
	case codes::is_greater_power_nation:
	case codes::is_secondary_power_nation:
	case codes::prestige_nation:
	case codes::literacy_nation:
		return fixed_by;
	default:
		return pop_reads::pop;
	}
}

uint8_t read_as(uint16_t const* node, seen kind, uint8_t fixed_by) noexcept {
	switch(node[0] & code_mask) {
	case codes::year:
	case codes::month:
		return pop_reads::none;
	default:
		break;
	}
	switch(kind) {
	case seen::pop:
		return read_at_pop(node);
	case seen::province:
		return read_at_province(node, fixed_by);
	case seen::state:
		return read_at_state(node, fixed_by);
	default:
		return read_at_nation(node, fixed_by);
	}
}

// The group's fields: type 8 bits, culture and religion 16 each, then the place (nation, state or
// province) 21 bits and which of them it is 2 bits; bit 63 marks a pop read as a whole.
constexpr uint32_t id_limit = 1u << 16;
constexpr uint32_t place_limit = 1u << 21;
constexpr uint64_t whole_pop = uint64_t(1) << 63;

uint32_t hash(uint32_t key, uint64_t group) noexcept {
	uint64_t const h = (group ^ (uint64_t(key) << 40) ^ key) * 0x9E3779B97F4A7C15ull;
	return uint32_t(h >> 40);
}

} // namespace

uint8_t pop_group_reads(uint16_t const* node) noexcept {
	uint8_t const r = read_as(node, seen::pop, pop_reads::pop);
	if(r & pop_reads::pop)
		return pop_reads::pop; // the pop is its own group: nothing else of it matters
	// The pop's province fixes its state and owner: one of them is read, the finest.
	uint8_t const place = r & (pop_reads::nation | pop_reads::state | pop_reads::province);
	uint8_t const finest =
		place & pop_reads::province ? pop_reads::province : (place & pop_reads::state ? pop_reads::state : place);
	return uint8_t((r & ~place) | finest);
}

void pop_group_memo::look_at(int32_t pop) noexcept {
	if(pop == pop_row)
		return;
	auto const& c = ws.container;
	auto const p = dcon::pop_id::from_index(pop);
	auto const prov = c.pop_get_province(p);
	pop_row = pop;
	type = c.pop.poptype[p].value;
	culture = c.pop.culture[p].value;
	religion = c.pop.religion[p].value;
	province = prov.value;
	state = c.province.state_membership[prov].value;
	nation = c.province_ownership.nation[dcon::province_ownership_id{prov.value}].value;
	fits = type < 256 && culture < id_limit && religion < id_limit && province < place_limit && state < place_limit &&
		nation < place_limit;
}

uint64_t pop_group_memo::group_of(uint8_t r, int32_t pop) noexcept {
	look_at(pop);
	if((r & pop_reads::pop) || !fits)
		return whole_pop | uint64_t(uint32_t(pop));
	uint64_t g = 0;
	if(r & pop_reads::type)
		g |= type;
	if(r & pop_reads::culture)
		g |= uint64_t(culture) << 8;
	if(r & pop_reads::religion)
		g |= uint64_t(religion) << 24;
	if(r & pop_reads::province)
		g |= (uint64_t(province) << 40) | (uint64_t(3) << 61);
	else if(r & pop_reads::state)
		g |= (uint64_t(state) << 40) | (uint64_t(2) << 61);
	else if(r & pop_reads::nation)
		g |= (uint64_t(nation) << 40) | (uint64_t(1) << 61);
	return g;
}

template<typename Slot>
Slot& pop_group_memo::slot_at(Slot* slots, uint64_t* cleared, uint32_t i) noexcept {
	uint32_t const chunk = i / chunk_slots;
	uint64_t const bit = uint64_t(1) << (chunk % 64);
	if(!(cleared[chunk / 64] & bit)) {
		std::memset(static_cast<void*>(slots + size_t(chunk) * chunk_slots), 0, sizeof(Slot) * chunk_slots);
		cleared[chunk / 64] |= bit;
	}
	return slots[i];
}

uint8_t pop_group_memo::reads_of(uint32_t at) noexcept {
	auto& slot = slot_at(kept->reads, kept->reads_cleared, at % read_slots);
	if(slot.key != at + 1) {
		slot.key = at + 1;
		slot.reads = pop_group_reads(ws.trigger_data.data() + at);
	}
	return slot.reads;
}

bool pop_group_memo::node_holds(uint16_t const* node, int32_t pop) noexcept {
	// The members of an and / or group are answered one by one, each for its own group of pops, and
	// combined as the evaluator combines them (stopping at the deciding member).
	if((node[0] & code_mask) == codes::generic_scope) {
		bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
		uint16_t const* const end = node + 1 + node[1];
		for(uint16_t const* m = node + 2; m < end; m += node_length(m))
			if(node_holds(m, pop) == disjunctive)
				return disjunctive;
		return !disjunctive;
	}
	uint32_t const at = uint32_t(node - ws.trigger_data.data());
	uint64_t const g = group_of(reads_of(at), pop);
	auto& slot = slot_at(kept->answers, kept->answers_cleared, hash(at, g) % answer_slots);
	if(slot.key == at + 1 && slot.group == g) {
		++found;
		return slot.answer;
	}
	++made;
	slot.key = at + 1;
	slot.group = g;
	slot.answer = scalar_trigger_functions[node[0] & code_mask](node, ws, pop, pop, -1);
	return slot.answer;
}

bool pop_group_memo::holds(dcon::trigger_key key, int32_t pop) noexcept {
	if(!key)
		return false;
	if(!kept) {
		// Left uncleared but for the chunk marks: a chunk is cleared when first used.
		kept = std::make_unique_for_overwrite<tables>();
		std::memset(kept->reads_cleared, 0, sizeof(kept->reads_cleared));
		std::memset(kept->answers_cleared, 0, sizeof(kept->answers_cleared));
	}
	return node_holds(condition_node(ws, key), pop);
}

float pop_group_memo::multiplicative(dcon::value_modifier_key key, int32_t pop) noexcept {
	return fold_multiplicative(ws, key, [&](dcon::trigger_key condition) { return holds(condition, pop); });
}

float pop_group_memo::additive(dcon::value_modifier_key key, int32_t pop) noexcept {
	return fold_additive(ws, key, [&](dcon::trigger_key condition) { return holds(condition, pop); });
}

} // namespace trigger
