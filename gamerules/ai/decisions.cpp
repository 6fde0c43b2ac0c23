// The decisions the computer nations take: conditions tested four nations at a time, then once more
// for each nation of a block after the effect of an earlier nation of the block, which may have
// changed them.
#include "gamerules/ai/focuses.hpp"

#include "core/state.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "script/effect/codes.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"
#include "text/lines.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace ai {

namespace {

struct decision_keys {
	dcon::decision_id id;
	dcon::trigger_key potential;
	dcon::trigger_key allow;
	dcon::value_modifier_key ai_will_do;
	dcon::effect_key effect;
	// Every owned-province scope of potential and allow reads only lasting values (reads_lasting_values).
	bool lasting_scopes;
	// The effect writes none of those values (leaves_lasting_values).
	bool effect_leaves_lasting;
	// The value classes potential, allow and ai_will_do read of the nation tested and what it owns, and
	// of any object; those the effect writes of the nation taking it and what it owns, and of any object.
	uint64_t reads_own;
	uint64_t reads_any;
	uint64_t writes_own;
	uint64_t writes_any;
	// What the effect writes in its capital scopes: of the nation's own where the nations of its block
	// own their capitals, else of any object.
	uint64_t writes_own_capital;
};

// Whether a condition node reads only values that no effect of leaves_lasting_values writes: which
// provinces a nation owns, the provinces' owners, cores and their holders, a province's coast and
// continent, and the nations' capital, primary culture, religion, government, civilisation and great
// power standing.
bool reads_lasting_values(uint16_t const* node) noexcept {
	switch(node[0] & trigger::code_mask) {
	case trigger::codes::is_core_province_this_nation:
	case trigger::codes::is_core_tag_province:
	case trigger::codes::is_coastal_province:
	case trigger::codes::continent_province:
	case trigger::codes::is_capital_province:
	case trigger::codes::is_primary_culture_nation:
	case trigger::codes::is_primary_culture_nation_this_nation:
	case trigger::codes::religion_nation:
	case trigger::codes::government_nation:
	case trigger::codes::civilized_nation:
	case trigger::codes::is_greater_power_nation:
		return true;
	case trigger::codes::generic_scope:
	case trigger::codes::x_owned_province_scope_nation:
	case trigger::codes::x_core_scope_province:
	case trigger::codes::owner_scope_province: {
		uint16_t const* const end = node + 1 + node[1];
		for(uint16_t const* m = node + 2; m < end; m += trigger::node_length(m))
			if(!reads_lasting_values(m))
				return false;
		return true;
	}
	default:
		return false;
	}
}
// Whether every owned-province scope of a condition (nested ones too) reads only lasting values.
bool owned_scopes_read_lasting_values(uint16_t const* node) noexcept {
	uint16_t const c = node[0] & trigger::code_mask;
	if(c < trigger::first_scope_code)
		return true;
	if(c == trigger::codes::x_owned_province_scope_nation)
		return reads_lasting_values(node);
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + (trigger::scope_has_parameter(node[0]) ? 3 : 2); m < end; m += trigger::node_length(m))
		if(!owned_scopes_read_lasting_values(m))
			return false;
	return true;
}
bool condition_reads_lasting_values(sys::state const& ws, dcon::trigger_key key) noexcept {
	return !key || owned_scopes_read_lasting_values(trigger::condition_node(ws, key));
}

bool effect_leaves_lasting_values(sys::state const& ws, dcon::effect_key key, int32_t depth) noexcept;

// Whether an effect node writes none of the values of reads_lasting_values, whatever objects its scopes
// pick: flags, money, prestige, infamy, war exhaustion, plurality, research points, modifiers, the
// pops' moods and issue support, a province's life rating, resource, resource size, fort and railroad,
// and a political issue's option where the option's own effect writes none either (the rules it
// changes free slaves and end subsidies at most). Its limits only read.
bool leaves_lasting_values(sys::state const& ws, uint16_t const* node, int32_t depth) noexcept {
	uint16_t const c = node[0] & effect::code_mask;
	switch(c) {
	case effect::political_reform_nation: {
		uint16_t const word = node[1];
		if(word == 0 || word > ws.container.issue_option_size())
			return true;
		auto const o = dcon::issue_option_id(dcon::issue_option_id::value_base_t(word));
		return effect_leaves_lasting_values(ws, ws.container.issue_option.on_execute_effect[o], depth + 1);
	}
	case effect::set_country_flag_nation:
	case effect::clr_country_flag:
	case effect::set_province_flag:
	case effect::set_global_flag:
	case effect::clr_global_flag:
	case effect::treasury_nation:
	case effect::war_exhaustion:
	case effect::prestige:
	case effect::badboy:
	case effect::plurality:
	case effect::research_points:
	case effect::years_of_research:
	case effect::add_country_modifier_nation:
	case effect::add_country_modifier_timed_nation:
	case effect::remove_country_modifier:
	case effect::add_province_modifier_province:
	case effect::add_province_modifier_timed_province:
	case effect::militancy_pop:
	case effect::consciousness_pop:
	case effect::dominant_issue_nation:
	case effect::life_rating_province:
	case effect::trade_goods:
	case effect::rgo_size:
	case effect::fort_province:
	case effect::infrastructure_province:
		return true;
	case effect::random_list_scope: {
		// After the total: each entry's chance, then its effect.
		uint16_t const* const end = node + node[1] + 1;
		for(uint16_t const* e = node + 3; e < end; e += 1 + effect::node_length(e + 1))
			if(!leaves_lasting_values(ws, e + 1, depth))
				return false;
		return true;
	}
	case effect::generic_scope:
	case effect::if_scope:
	case effect::else_if_scope:
	case effect::random_scope:
	case effect::capital_scope:
	case effect::capital_scope_province:
	case effect::owner_scope_province:
	case effect::x_pop_scope_nation:
	case effect::x_pop_scope_state:
	case effect::x_pop_scope_province:
	case effect::x_owned_scope_nation:
	case effect::x_owned_scope_state: {
		uint16_t const* const end = node + node[1] + 1;
		for(uint16_t const* m = node + 2 + effect::scope_extra_header_words(node[0]); m < end; m += effect::node_length(m))
			if(!leaves_lasting_values(ws, m, depth))
				return false;
		return true;
	}
	default:
		return false;
	}
}
// An option's effect may enact another option: past a few such steps the effect is taken to write them.
bool effect_leaves_lasting_values(sys::state const& ws, dcon::effect_key key, int32_t depth) noexcept {
	return !key || (depth <= 4 && leaves_lasting_values(ws, ws.effect_data.data() + ws.effect_data_indices[key.value], depth));
}

// What the conditions read and the effects write, as classes of values, one bit each: a kept answer of
// a condition stands after an effect that writes none of the classes it reads. A class is read (or
// written) either of the nation tested (or taking the decision) and what it owns, which another
// nation's effect cannot touch, or of any object.
namespace value_class {
// Everything no listed effect writes: which provinces a nation owns and what it holds (cores, coasts,
// continents, capitals), its tag, cultures, religion, government, civilisation, great power standing,
// wars and overlord, its pops' literacy, and the nations that may take decisions at all.
constexpr uint64_t lasting = 1ull << 0;
constexpr uint64_t money = 1ull << 1;
constexpr uint64_t war_exhaustion = 1ull << 2;
constexpr uint64_t prestige = 1ull << 3;
constexpr uint64_t infamy = 1ull << 4;
constexpr uint64_t plurality = 1ull << 5;
constexpr uint64_t research_points = 1ull << 6;
constexpr uint64_t country_modifiers = 1ull << 7;
constexpr uint64_t province_modifiers = 1ull << 8;
// The pops' militancy and consciousness, and the averages of them.
constexpr uint64_t moods = 1ull << 9;
constexpr uint64_t issue_support = 1ull << 10;
constexpr uint64_t life_rating = 1ull << 11;
// A province's resource and its size, and the pop types that follow the resource.
constexpr uint64_t resources = 1ull << 12;
constexpr uint64_t buildings = 1ull << 13;
// The issue options and the rules, slaves and subsidies they make.
constexpr uint64_t laws = 1ull << 14;
constexpr uint64_t province_flags = 1ull << 15;
// A nation flag by its key, and a global flag, folded into these bits (flags that share a bit are read
// and written as one).
constexpr int32_t first_country_flag = 16;
constexpr int32_t country_flag_bits = 32;
constexpr int32_t first_global_flag = first_country_flag + country_flag_bits;
constexpr int32_t global_flag_bits = 16;
static_assert(first_global_flag + global_flag_bits == 64);
constexpr uint64_t all = ~uint64_t(0);
constexpr uint64_t country_flag(uint16_t key) noexcept {
	return 1ull << (first_country_flag + key % country_flag_bits);
}
constexpr uint64_t global_flag(uint16_t key) noexcept {
	return 1ull << (first_global_flag + key % global_flag_bits);
}
} // namespace value_class

// Where a condition reads or an effect writes: the nation tested (or taking the decision) and what it
// owns, the same where the nation owns its capital (an effect's capital scopes), or any object.
enum class reach : uint8_t { own, own_capital, any };

// Classes read or written, by reach.
struct class_masks {
	uint64_t own = 0;
	uint64_t own_capital = 0;
	uint64_t any = 0;
	// Global flags belong to no object.
	void add(uint64_t bits, reach r) noexcept {
		constexpr uint64_t global_flags = ((1ull << value_class::global_flag_bits) - 1) << value_class::first_global_flag;
		any |= bits & global_flags;
		(r == reach::own ? own : r == reach::own_capital ? own_capital : any) |= bits & ~global_flags;
	}
};

// The classes a condition leaf reads of its main slot; all of them for a code not listed.
uint64_t leaf_reads(uint16_t const* node) noexcept {
	using namespace value_class;
	switch(node[0] & trigger::code_mask) {
	case trigger::codes::always:
	case trigger::codes::year:
		return 0;
	case trigger::codes::has_country_flag_nation:
		return country_flag(node[1]);
	case trigger::codes::has_global_flag:
		return global_flag(node[1]);
	case trigger::codes::money_nation:
		return money;
	case trigger::codes::war_exhaustion_nation:
		return war_exhaustion;
	case trigger::codes::prestige_nation:
		return prestige;
	case trigger::codes::badboy_nation:
		return infamy;
	case trigger::codes::plurality_nation:
		return plurality;
	case trigger::codes::has_country_modifier_nation:
		return country_modifiers;
	case trigger::codes::has_province_modifier_province:
		return province_modifiers;
	case trigger::codes::average_militancy_nation:
	case trigger::codes::average_consciousness_nation:
		return moods;
	case trigger::codes::life_rating_province:
		return life_rating;
	case trigger::codes::trade_goods_province:
		return resources;
	case trigger::codes::is_core_province_this_nation:
	case trigger::codes::is_core_tag_province:
	case trigger::codes::is_coastal_province:
	case trigger::codes::continent_province:
	case trigger::codes::is_capital_province:
	case trigger::codes::is_primary_culture_nation:
	case trigger::codes::is_primary_culture_nation_this_nation:
	case trigger::codes::religion_nation:
	case trigger::codes::government_nation:
	case trigger::codes::civilized_nation:
	case trigger::codes::is_greater_power_nation:
	case trigger::codes::tag_tag_nation:
	case trigger::codes::is_vassal_nation:
	case trigger::codes::war_nation:
	case trigger::codes::owns_nation:
	case trigger::codes::literacy_nation:
		return lasting;
	default:
		return all;
	}
}
// Adds what a condition node reads; `own`: its main slot is the nation tested or what it owns.
void add_reads(uint16_t const* node, bool own, class_masks& m) noexcept {
	reach const r = own ? reach::own : reach::any;
	uint16_t const c = node[0] & trigger::code_mask;
	if(c < trigger::first_scope_code) {
		uint64_t const bits = leaf_reads(node);
		if(bits == value_class::all)
			m.any = value_class::all;
		else
			m.add(bits, r);
		return;
	}
	bool inner = false;
	switch(c) {
	case trigger::codes::generic_scope:
	// The provinces a nation owns, the pops of a nation or of a province, and the owner of a province.
	case trigger::codes::x_owned_province_scope_nation:
	case trigger::codes::x_pop_scope_nation:
	case trigger::codes::x_pop_scope_province:
	case trigger::codes::owner_scope_province:
		inner = own;
		break;
	// Objects another nation may own or be.
	case trigger::codes::x_core_scope_province:
	case trigger::codes::x_core_scope_nation:
	case trigger::codes::capital_scope:
	case trigger::codes::x_neighbor_country_scope_nation:
	case trigger::codes::x_greater_power_scope:
	case trigger::codes::overlord_scope:
		break;
	default:
		m.any = value_class::all;
		return;
	}
	// Which objects a scope walks is lasting.
	m.any |= value_class::lasting;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* n = node + (trigger::scope_has_parameter(node[0]) ? 3 : 2); n < end; n += trigger::node_length(n))
		add_reads(n, inner, m);
}
void add_condition_reads(sys::state const& ws, dcon::trigger_key key, class_masks& m) noexcept {
	if(key)
		add_reads(trigger::condition_node(ws, key), true, m);
}
void add_modifier_reads(sys::state const& ws, dcon::value_modifier_key key, class_masks& m) noexcept {
	if(!key)
		return;
	auto const& vm = ws.value_modifiers[key.index()];
	for(uint32_t i = vm.first_segment_offset; i < uint32_t(vm.first_segment_offset) + vm.segments_count; ++i)
		add_condition_reads(ws, ws.value_modifier_segments[i].condition, m);
}

// The classes an effect leaf writes of its slot; none for a code not listed (a scope, or one that
// writes what no class names).
uint64_t leaf_writes(uint16_t const* node) noexcept {
	using namespace value_class;
	switch(node[0] & effect::code_mask) {
	case effect::set_country_flag_nation:
	case effect::clr_country_flag:
		return country_flag(node[1]);
	case effect::set_global_flag:
	case effect::clr_global_flag:
		return global_flag(node[1]);
	case effect::set_province_flag:
		return province_flags;
	case effect::treasury_nation:
		return money;
	case effect::war_exhaustion:
		return war_exhaustion;
	case effect::prestige:
		return prestige;
	case effect::badboy:
		return infamy;
	case effect::plurality:
		return plurality;
	case effect::research_points:
	case effect::years_of_research:
		return research_points;
	case effect::add_country_modifier_nation:
	case effect::add_country_modifier_timed_nation:
	case effect::remove_country_modifier:
		return country_modifiers;
	case effect::add_province_modifier_province:
	case effect::add_province_modifier_timed_province:
		return province_modifiers;
	case effect::militancy_pop:
	case effect::consciousness_pop:
		return moods;
	case effect::dominant_issue_nation:
		return issue_support;
	case effect::life_rating_province:
		return life_rating;
	case effect::trade_goods:
	case effect::rgo_size:
		return resources;
	case effect::fort_province:
	case effect::infrastructure_province:
		return buildings;
	default:
		return 0;
	}
}

void add_effect_writes(sys::state const& ws, dcon::effect_key key, reach where, class_masks& m, int32_t depth) noexcept;

// Adds what an effect node writes; `where`: where its slot is. Its limits only read.
void add_writes(sys::state const& ws, uint16_t const* node, reach where, class_masks& m, int32_t depth) noexcept {
	using namespace value_class;
	if(uint64_t const bits = leaf_writes(node); bits != 0) {
		m.add(bits, where);
		return;
	}
	uint16_t const c = node[0] & effect::code_mask;
	switch(c) {
	case effect::political_reform_nation: {
		// The option, the rules it makes and the nation's modifier values built again; then the option's
		// own effect.
		m.add(laws | country_modifiers, where);
		uint16_t const word = node[1];
		if(word != 0 && word <= ws.container.issue_option_size())
			add_effect_writes(ws, ws.container.issue_option.on_execute_effect[dcon::issue_option_id(dcon::issue_option_id::value_base_t(word))], where, m, depth + 1);
		return;
	}
	case effect::random_list_scope: {
		// After the total: each entry's chance, then its effect.
		uint16_t const* const end = node + node[1] + 1;
		for(uint16_t const* e = node + 3; e < end; e += 1 + effect::node_length(e + 1))
			add_writes(ws, e + 1, where, m, depth);
		return;
	}
	default:
		break;
	}
	reach inner = reach::any;
	switch(c) {
	case effect::generic_scope:
	case effect::if_scope:
	case effect::else_if_scope:
	case effect::random_scope:
	// The provinces a nation owns, the pops of a nation or of a province, and the owner of a province.
	case effect::x_owned_scope_nation:
	case effect::x_pop_scope_nation:
	case effect::x_pop_scope_province:
	case effect::owner_scope_province:
		inner = where;
		break;
	// The capital of the nation, or of the owner of its province.
	case effect::capital_scope:
	case effect::capital_scope_province:
		inner = where == reach::any ? reach::any : reach::own_capital;
		break;
	// Objects another nation may own.
	case effect::x_pop_scope_state:
	case effect::x_owned_scope_state:
		break;
	default:
		m.any = all;
		return;
	}
	uint16_t const* const end = node + node[1] + 1;
	for(uint16_t const* n = node + 2 + effect::scope_extra_header_words(node[0]); n < end; n += effect::node_length(n))
		add_writes(ws, n, inner, m, depth);
}
// An option's effect may enact another option: past a few such steps the effect is taken to write
// everything.
void add_effect_writes(sys::state const& ws, dcon::effect_key key, reach where, class_masks& m, int32_t depth) noexcept {
	if(!key)
		return;
	if(depth > 4)
		m.any = value_class::all;
	else
		add_writes(ws, ws.effect_data.data() + ws.effect_data_indices[key.value], where, m, depth);
}

// The second random value of n's decision d, as the player's decision command draws it.
uint32_t second_random_value(dcon::nation_id n, dcon::decision_id d) noexcept {
	return (uint32_t(n.index()) * 16u) ^ uint32_t(d.index());
}

// Runs the decision for n when its conditions still hold, and tells the player; whether its effect ran.
// `tested` says that the lane was answered from the state as it stands (no effect ran since), so the
// nation's validity, potential and allow are what the lane found (the four-lane form of a condition
// gives each lane the one-nation answer) and are not asked again.
bool take_decision(sys::state& ws, decision_keys const& d, dcon::nation_id n, bool lane, bool tested) {
	if(!lane)
		return false;
	int32_t const slot = n.index();
	// An earlier nation's effect may have ended this one.
	if(!tested) {
		if(!ws.container.nation_is_valid(n))
			return false;
		if(d.potential && !trigger::evaluate(ws, d.potential, slot, slot, -1))
			return false;
		if(d.allow && !trigger::evaluate(ws, d.allow, slot, slot, -1))
			return false;
	}
	// The same two random values as the player's decision command draws, so that the effect's
	// description (shown later) matches what ran.
	uint32_t const first = ws.current_date.to_raw_value();
	effect::execute(ws, d.effect, slot, slot, -1, first, second_random_value(n, d.id));
	// Nobody would read the body of a game without a local player. The body captures what fits the
	// body writer's own storage (no allocation): "msg_decision_1" with the nation and the decision's
	// name (as the player's decisions write it), then "msg_decision_2" and the description of the
	// effect from the same slots and random values.
	if(!notification::wanted(ws))
		return true;
	auto body = [id = d.id, eff = d.effect, n, first, who = notification::identity_at_posting(ws, n)](
					sys::state& st, text::layout_base& w) {
		text::add_line_with_two_variables(
			st, w, "msg_decision_1", text::variable::x, who, text::variable::y, st.container.decision.name[id]);
		text::add_key_name_line(st, w, "msg_decision_2");
		if(auto const describe = st.message_describers.effect)
			describe(st, w, eff, n.index(), n.index(), -1, first, second_random_value(n, id));
	};
	// The size of two pointers, which the body writer keeps in place.
	static_assert(sizeof(body) <= 2 * sizeof(void*) && std::is_trivially_copyable_v<decltype(body)>);
	notification::post(ws, notification::message_type::decision, "msg_decision_title", std::move(body), n);
	return true;
}

// The nations of the block starting at row `first` that may take a decision, one bit each: valid,
// run by the computer and owning provinces. The same for every decision until an effect runs.
uint8_t open_lanes(sys::state const& ws, int32_t first) {
	auto const& con = ws.container;
	int32_t const live = std::min(int32_t(con.nation_size()) - first, 4);
	uint8_t bits = 0;
	for(int32_t j = 0; j < live; ++j) {
		auto const n = dcon::nation_id::from_index(first + j);
		bool const open = con.nation_is_valid(n) && !con.nation.is_player_controlled.get(n) &&
			con.nation.owned_province_count[n] != 0;
		bits = uint8_t(bits | (open ? 1u << j : 0u));
	}
	return bits;
}

// The nations of the block starting at row `first` whose tests for the decision pass, one bit each,
// of the block's `open` nations: reads the state only.
uint8_t block_lanes(sys::state const& ws, decision_keys const& d, int32_t first, uint8_t open) {
	if(open == 0)
		return 0;
	ve::vbitfield_type lanes((open & 1u) != 0, (open & 2u) != 0, (open & 4u) != 0, (open & 8u) != 0);
	auto const group = ve::contiguous_tags<dcon::nation_id>(first);
	if(d.potential) {
		lanes = lanes & trigger::evaluate_contiguous(ws, d.potential, group, group, -1);
		if(ve::none(lanes))
			return 0;
	}
	if(d.allow) {
		lanes = lanes & trigger::evaluate_contiguous(ws, d.allow, group, group, -1);
		if(ve::none(lanes))
			return 0;
	}
	if(d.ai_will_do) {
		ve::fp_vector const weight = trigger::evaluate_multiplicative_modifier_contiguous(ws, d.ai_will_do, group, group);
		bool const positive[4] = {weight[0] > 0.0f, weight[1] > 0.0f, weight[2] > 0.0f, weight[3] > 0.0f};
		lanes = lanes & ve::vbitfield_type(positive[0], positive[1], positive[2], positive[3]);
	}
	return uint8_t(lanes.bits() & open);
}

// Takes the block's decisions whose tests passed, `bits` answered from the state as it stands; whether
// any effect ran. Until the first effect the lanes are the state's answers; after it each nation is
// tested again.
bool take_block(sys::state& ws, decision_keys const& d, int32_t first, uint8_t bits) {
	if(bits == 0)
		return false;
	bool ran = false;
	int32_t const live = std::min(int32_t(ws.container.nation_size()) - first, 4);
	for(int32_t j = 0; j < live; ++j)
		ran = take_decision(ws, d, dcon::nation_id::from_index(first + j), (bits >> j & 1u) != 0, !ran) || ran;
	return ran;
}

// Whether every nation of the block starting at row `first` owns its capital, if it has one.
bool capitals_owned(sys::state const& ws, int32_t first) noexcept {
	auto const& con = ws.container;
	int32_t const live = std::min(int32_t(con.nation_size()) - first, 4);
	for(int32_t j = 0; j < live; ++j) {
		auto const n = dcon::nation_id::from_index(first + j);
		if(!con.nation_is_valid(n))
			continue;
		auto const capital = con.nation.capital[n];
		if(capital && con.province_ownership.nation[capital] != n)
			return false;
	}
	return true;
}

// What the decisions' keys, value classes and lists of owned-province scopes are made from, as bytes:
// the stored conditions, effects and weights with their indexes, the decisions' keys, the issue
// options' effects (which an effect may enact), and the nation and culture counts that size the lists'
// answers. While these bytes and the places of the stored words stay the same (the lists name their
// scopes by address), the keys and lists made from them the call before serve again.
template<typename T>
std::byte* put_bytes(std::byte* at, T const* first, size_t count) noexcept {
	// Equal bytes are equal values (the records hold no padding); values of unequal bytes only make
	// the keys again.
	static_assert(std::is_trivially_copyable_v<T>);
	if(count != 0)
		std::memcpy(at, first, count * sizeof(T));
	return at + count * sizeof(T);
}
template<typename T>
std::byte* put_value(std::byte* at, T const& x) noexcept {
	return put_bytes(at, &x, 1);
}
template<typename T>
std::byte* put_vector(std::byte* at, std::vector<T> const& v) noexcept {
	return put_bytes(put_value(at, v.size()), v.data(), v.size());
}
template<typename T>
constexpr size_t vector_bytes(std::vector<T> const& v) noexcept {
	return sizeof(size_t) + v.size() * sizeof(T);
}
void describe_decisions(sys::state const& ws, std::vector<std::byte>& out) {
	auto const& con = ws.container;
	uint32_t const options = con.issue_option_size();
	uint32_t const decisions = con.decision_size();
	out.resize(vector_bytes(ws.trigger_data) + vector_bytes(ws.trigger_data_indices) + vector_bytes(ws.effect_data) +
		vector_bytes(ws.effect_data_indices) + vector_bytes(ws.value_modifier_segments) + vector_bytes(ws.value_modifiers) +
		4 * sizeof(uint32_t) + size_t(options) * sizeof(dcon::effect_key) + size_t(decisions) * 4 * sizeof(uint16_t));
	std::byte* at = out.data();
	at = put_vector(at, ws.trigger_data);
	at = put_vector(at, ws.trigger_data_indices);
	at = put_vector(at, ws.effect_data);
	at = put_vector(at, ws.effect_data_indices);
	at = put_vector(at, ws.value_modifier_segments);
	at = put_vector(at, ws.value_modifiers);
	at = put_value(at, uint32_t(con.nation_size()));
	at = put_value(at, uint32_t(con.culture_size()));
	at = put_value(at, options);
	at = put_value(at, decisions);
	for(auto o : con.issue_option_range())
		at = put_value(at, con.issue_option.on_execute_effect[o]);
	for(auto id : con.decision_range()) {
		uint16_t const keys[] = {con.decision.potential[id].value, con.decision.allow[id].value,
			con.decision.ai_will_do[id].value, con.decision.effect[id].value};
		at = put_bytes(at, keys, 4);
	}
	ENGINE_ASSERT(at == out.data() + out.size(), "the description fills its bytes");
}

// The keys and value classes of every decision with an effect, in id order.
void make_decision_keys(sys::state const& ws, std::vector<decision_keys>& decisions) {
	auto const& con = ws.container;
	decisions.clear();
	for(auto id : con.decision_range()) {
		decision_keys d{id, con.decision.potential[id], con.decision.allow[id], con.decision.ai_will_do[id],
			con.decision.effect[id], false, false, 0, 0, 0, 0, 0};
		if(!d.effect)
			continue;
		d.lasting_scopes = condition_reads_lasting_values(ws, d.potential) && condition_reads_lasting_values(ws, d.allow);
		d.effect_leaves_lasting = effect_leaves_lasting_values(ws, d.effect, 0);
		// Which nations are open is lasting.
		class_masks reads;
		reads.any = value_class::lasting;
		add_condition_reads(ws, d.potential, reads);
		add_condition_reads(ws, d.allow, reads);
		add_modifier_reads(ws, d.ai_will_do, reads);
		class_masks writes;
		add_effect_writes(ws, d.effect, reach::own, writes, 0);
		d.reads_any = reads.any;
		d.reads_own = reads.own & ~reads.any;
		d.writes_any = writes.any;
		d.writes_own = writes.own & ~writes.any;
		d.writes_own_capital = writes.own_capital & ~writes.any;
		decisions.push_back(d);
	}
}

// The fewest pairs whose tests run ahead in one parallel loop. A loop over fewer takes longer on eight
// workers than the same tests in turn on the game thread (the workers read the rows the effects just
// wrote, and each loop's start and end cost microseconds); a test made ahead that an effect before its
// pair makes stale is made again in turn.
constexpr size_t least_tested_ahead = 1024;

} // namespace

// Every decision with an effect in id order, each over the blocks of four nation rows in order: a
// block's tests read the state as the effects before it left it. The tests of the (decision, block)
// pairs ahead are run at once from the state as it stands, in parallel, and the walk takes a kept
// answer as long as no effect since the loop that found it wrote a value class its conditions read (of
// any object, or of a nation of its block and what that nation owns), and else tests the pair in
// turn. Between two effects the tests share the
// answers of the conditions' owned-province scopes: scopes of the same words (many decisions ask the
// same) are walked once per nation. The scopes that read only lasting values keep their answers across
// the effects that write none of them (most of the first day's).
void take_ai_decisions(sys::state& ws) {
	auto const& con = ws.container;
	int32_t const nations = int32_t(con.nation_size());
	size_t const blocks = size_t((nations + 3) / 4);
	// The calling thread's lists, named by reference: the tests ahead read them on other threads.
	thread_local std::vector<decision_keys> decisions_of_thread;
	thread_local std::vector<uint8_t> ahead_of_thread;
	thread_local std::vector<uint64_t> written_in_block_of_thread;
	thread_local std::vector<uint8_t> open_of_thread;
	thread_local std::vector<uint32_t> open_since_of_thread;
	auto& decisions = decisions_of_thread;
	// Per pair tested ahead: the lanes found.
	auto& ahead = ahead_of_thread;
	// Each block's open nations, found again on its first test after an effect: `open_since` holds the
	// number of effects that had run when they were found.
	auto& open = open_of_thread;
	auto& open_since = open_since_of_thread;
	open.assign(blocks, 0);
	open_since.assign(blocks, ~uint32_t(0));
	uint32_t effects = 0;
	auto refresh = [&](size_t block) {
		if(open_since[block] != effects) {
			open[block] = open_lanes(ws, int32_t(block) * 4);
			open_since[block] = effects;
		}
	};
	// The keys, the value classes and the scope lists are made again only when what they are made from
	// changes (describe_decisions).
	thread_local std::vector<std::byte> made_from_of_thread;
	thread_local std::vector<std::byte> now_from_of_thread;
	thread_local uint16_t const* made_from_words = nullptr;
	thread_local uint16_t const* made_from_effect_words = nullptr;
	thread_local trigger::owned_province_answers owned_of_thread;
	thread_local trigger::owned_province_answers lasting_of_thread;
	auto& made_from = made_from_of_thread;
	auto& now_from = now_from_of_thread;
	auto& owned = owned_of_thread;
	auto& lasting = lasting_of_thread;
	describe_decisions(ws, now_from);
	bool const kept_setup = made_from_words == ws.trigger_data.data() && made_from_effect_words == ws.effect_data.data() &&
		made_from.size() == now_from.size() && std::memcmp(made_from.data(), now_from.data(), now_from.size()) == 0;
	if(!kept_setup)
		make_decision_keys(ws, decisions);
	size_t const pairs = decisions.size() * blocks;
	ahead.resize(pairs);
	// The value classes written since the latest loop of tests ahead: of any object or of any nation's
	// own, of any object, and per block of the nations of the block and what they own.
	uint64_t written = 0;
	uint64_t written_anywhere = 0;
	auto& written_in_block = written_in_block_of_thread;
	written_in_block.assign(blocks, 0);
	// A (decision, block) pair by its place in the walk, stepped without a division per pair.
	struct cursor {
		size_t decision;
		size_t block;
		void step(size_t blocks) noexcept {
			if(++block == blocks) {
				block = 0;
				++decision;
			}
		}
	};
	// The owned-province scopes of the conditions, each answered once per nation until an effect runs;
	// those of the decisions whose scopes read only lasting values are kept apart, until an effect that
	// may write such a value runs (most effects write none). Kept lists start with no answers.
	if(kept_setup) {
		owned.forget();
		lasting.forget();
	} else {
		owned.clear();
		lasting.clear();
		for(auto const& d : decisions) {
			auto& list = d.lasting_scopes ? lasting : owned;
			list.add_condition(ws, d.potential);
			list.add_condition(ws, d.allow);
		}
		owned.finish(ws);
		lasting.finish(ws);
		made_from.swap(now_from);
		made_from_words = ws.trigger_data.data();
		made_from_effect_words = ws.effect_data.data();
	}
	auto after_effect = [&](cursor c) {
		++effects;
		owned.forget();
		auto const& d = decisions[c.decision];
		if(!d.effect_leaves_lasting)
			lasting.forget();
		uint64_t anywhere = d.writes_any;
		uint64_t own = d.writes_own;
		if(d.writes_own_capital != 0)
			(capitals_owned(ws, int32_t(c.block) * 4) ? own : anywhere) |= d.writes_own_capital;
		written |= anywhere | own;
		written_anywhere |= anywhere;
		written_in_block[c.block] |= own;
	};
	// Whether the kept lanes of a pair tested in the latest loop ahead still are the state's answers: no
	// effect since wrote what the pair's conditions read.
	auto kept = [&](cursor c) {
		auto const& d = decisions[c.decision];
		return (d.reads_any & written) == 0 && (d.reads_own & (written_anywhere | written_in_block[c.block])) == 0;
	};
	auto at = [&](size_t pair) { return cursor{pair / blocks, pair % blocks}; };
	// Only the four-lane tests keep answers: the tests again after an effect and the effects themselves
	// read a state that changes under them.
	auto lanes_of = [&](sys::state const& now, cursor c) {
		auto const& d = decisions[c.decision];
		trigger::keeping_owned_province_answers const keep(d.lasting_scopes ? lasting : owned);
		return block_lanes(now, d, int32_t(c.block) * 4, open[c.block]);
	};
	auto take = [&](cursor c, uint8_t bits) { return take_block(ws, decisions[c.decision], int32_t(c.block) * 4, bits); };
	// The pairs before `ahead_end` were tested ahead, from `ahead_begin` on in the latest loop; a stale
	// answer among them is tested again in turn. A loop that left few stale answers is followed by one
	// twice as long (most days after the first take few decisions), one that left many by one half as
	// long.
	size_t ahead_begin = 0;
	size_t ahead_end = 0;
	size_t loop = least_tested_ahead;
	size_t stale = 0;
	cursor walk = at(0);
	for(size_t q = 0; q < pairs; ++q, walk.step(blocks)) {
		uint8_t bits = 0;
		if(q >= ahead_end) {
			if(q != 0) {
				size_t const passed = ahead_end - ahead_begin;
				if(stale * 32 <= passed)
					loop = std::min(loop * 2, pairs);
				else if(stale * 8 > passed)
					loop = std::max(loop / 2, least_tested_ahead);
			}
			stale = 0;
			size_t const end = std::min(pairs, q + loop);
			for(size_t b = 0; b < blocks && b < end - q; ++b)
				refresh((walk.block + b) % blocks);
			sys::state const& now = ws;
			parallel::for_each_range(q, end, [&](size_t begin, size_t stop) {
				cursor c = at(begin);
				for(size_t k = begin; k < stop; ++k, c.step(blocks))
					ahead[k] = lanes_of(now, c);
			});
			written = 0;
			written_anywhere = 0;
			std::fill(written_in_block.begin(), written_in_block.end(), 0);
			ahead_begin = q;
			ahead_end = end;
			bits = ahead[q];
		} else if(kept(walk)) {
			bits = ahead[q];
		} else {
			++stale;
			refresh(walk.block);
			bits = lanes_of(ws, walk);
		}
		if(take(walk, bits))
			after_effect(walk);
	}
}

} // namespace ai
