// The decisions the computer nations take: conditions tested four nations at a time, then once more
// for each nation of a block after the effect of an earlier nation of the block, which may have
// changed them.
#include "gamerules/ai/focuses.hpp"

#include "core/state.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "platform/parallel.hpp"
#include "script/effect/codes.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"
#include "text/lines.hpp"

#include <algorithm>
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

// Tests run ahead are worth a parallel loop from this many (decision, block) pairs on. A loop over
// fewer takes longer on eight workers than the same tests in turn on the game thread (the workers read
// the rows the effects just wrote, and each loop's start and end cost microseconds), and every test
// made ahead beyond the next effect is thrown away.
constexpr size_t least_tested_ahead = 1024;

} // namespace

// Every decision with an effect in id order, each over the blocks of four nation rows in order: a
// block's tests read the state as the effects before it left it. Effects are rare after the first
// days, so the tests of the (decision, block) pairs ahead are run at once from the state as it stands,
// half as many pairs as the walk has passed since the last effect: they are the tests the walk would
// run as long as no effect runs, and after one the rest are dropped and the walk tests in turn again.
// The tests run at most one and a half times as often as in turn, and mostly once. Between two
// effects the tests share the answers of the conditions' owned-province scopes: scopes of the same
// words (many decisions ask the same) are walked once per nation. The scopes that read only lasting
// values keep their answers across the effects that write none of them (most of the first day's).
void take_ai_decisions(sys::state& ws) {
	auto const& con = ws.container;
	int32_t const nations = int32_t(con.nation_size());
	size_t const blocks = size_t((nations + 3) / 4);
	// The calling thread's lists, named by reference: the tests ahead read them on other threads.
	thread_local std::vector<decision_keys> decisions_of_thread;
	thread_local std::vector<uint8_t> ahead_of_thread;
	thread_local std::vector<uint8_t> open_of_thread;
	thread_local std::vector<uint32_t> open_since_of_thread;
	auto& decisions = decisions_of_thread;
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
	decisions.clear();
	for(auto id : con.decision_range()) {
		decision_keys d{id, con.decision.potential[id], con.decision.allow[id], con.decision.ai_will_do[id],
			con.decision.effect[id], false, false};
		if(!d.effect)
			continue;
		d.lasting_scopes = condition_reads_lasting_values(ws, d.potential) && condition_reads_lasting_values(ws, d.allow);
		d.effect_leaves_lasting = effect_leaves_lasting_values(ws, d.effect, 0);
		decisions.push_back(d);
	}
	size_t const pairs = decisions.size() * blocks;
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
	// may write such a value runs (most effects write none).
	thread_local trigger::owned_province_answers owned_of_thread;
	thread_local trigger::owned_province_answers lasting_of_thread;
	auto& owned = owned_of_thread;
	auto& lasting = lasting_of_thread;
	owned.clear();
	lasting.clear();
	for(auto const& d : decisions) {
		auto& list = d.lasting_scopes ? lasting : owned;
		list.add_condition(ws, d.potential);
		list.add_condition(ws, d.allow);
	}
	owned.finish(ws);
	lasting.finish(ws);
	auto after_effect = [&](cursor c) {
		++effects;
		owned.forget();
		if(!decisions[c.decision].effect_leaves_lasting)
			lasting.forget();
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
	size_t since_effect = 0;
	cursor walk = at(0);
	for(size_t q = 0; q < pairs;) {
		size_t const window = std::min(since_effect / 2, pairs - q);
		if(window < least_tested_ahead) {
			refresh(walk.block);
			bool const ran = take(walk, lanes_of(ws, walk));
			if(ran)
				after_effect(walk);
			since_effect = ran ? 0 : since_effect + 1;
			++q;
			walk.step(blocks);
			continue;
		}
		ahead.resize(window);
		for(size_t b = 0; b < blocks && b < window; ++b)
			refresh((walk.block + b) % blocks);
		sys::state const& now = ws;
		parallel::for_each_range(0, window, [&](size_t begin, size_t end) {
			cursor c = at(q + begin);
			for(size_t k = begin; k < end; ++k, c.step(blocks))
				ahead[k] = lanes_of(now, c);
		});
		size_t k = 0;
		bool ran = false;
		cursor last = walk;
		while(k < window && !ran) {
			last = walk;
			ran = take(walk, ahead[k]);
			++k;
			walk.step(blocks);
		}
		q += k;
		if(ran)
			after_effect(last);
		since_effect = ran ? 0 : since_effect + k;
	}
}

} // namespace ai
