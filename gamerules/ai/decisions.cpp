// The decisions the computer nations take: conditions tested four nations at a time, then once more
// for each nation just before its effect runs, since an earlier nation's effect may have changed them.
// The blocks of four are tested ahead, several at once, and tested again after an effect.
#include "gamerules/ai/focuses.hpp"

#include "gamerules/notifications/notifications.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/evaluator.hpp"

#include <algorithm>
#include <vector>

namespace ai {

namespace {

struct decision_keys {
	dcon::decision_id id;
	dcon::trigger_key potential;
	dcon::trigger_key allow;
	dcon::value_modifier_key ai_will_do;
	dcon::effect_key effect;
};

// Runs the decision for n when its conditions still hold, and tells the player; whether its effect ran.
bool take_decision(sys::state& ws, decision_keys const& d, dcon::nation_id n) {
	// An earlier nation's effect may have ended this one.
	if(!ws.container.nation_is_valid(n))
		return false;
	int32_t const slot = n.index();
	if(d.potential && !trigger::evaluate(ws, d.potential, slot, slot, -1))
		return false;
	if(d.allow && !trigger::evaluate(ws, d.allow, slot, slot, -1))
		return false;
	// The same two random values as the player's decision command draws, so that the effect's
	// description (shown later) matches what ran.
	uint32_t const first = ws.current_date.to_raw_value();
	uint32_t const second = (uint32_t(n.index()) * 16u) ^ uint32_t(d.id.index());
	effect::execute(ws, d.effect, slot, slot, -1, first, second);
	// Its body: "msg_decision_1" with the decision's name and the nation, "msg_decision_2", then the
	// effect's description with the same slots and random values.
	notification::post(ws, notification::message_type::decision, "msg_decision_title", n);
	return true;
}

// The nations of the block starting at row `first` that would take the decision, as lane bits: only
// reads the state, so blocks are tested at once.
uint32_t block_lanes(sys::state const& ws, decision_keys const& d, int32_t first) {
	auto const& con = ws.container;
	int32_t const live = std::min(int32_t(con.nation_size()) - first, 4);
	bool candidates[4] = {};
	bool any = false;
	for(int32_t j = 0; j < live; ++j) {
		auto const n = dcon::nation_id::from_index(first + j);
		candidates[j] = con.nation_is_valid(n) && !con.nation.is_player_controlled.get(n);
		any = any || candidates[j];
	}
	if(!any)
		return 0;
	ve::vbitfield_type lanes(candidates[0], candidates[1], candidates[2], candidates[3]);
	auto const group = ve::contiguous_tags<dcon::nation_id>(first);
	if(d.potential) {
		lanes = lanes & trigger::evaluate_contiguous(ws, d.potential, group, group, -1);
		if(ve::none(lanes))
			return 0;
	}
	bool owners[4] = {};
	for(int32_t j = 0; j < live; ++j)
		owners[j] = con.nation.owned_province_count[dcon::nation_id::from_index(first + j)] != 0;
	lanes = lanes & ve::vbitfield_type(owners[0], owners[1], owners[2], owners[3]);
	if(d.allow && ve::any(lanes))
		lanes = lanes & trigger::evaluate_contiguous(ws, d.allow, group, group, -1);
	if(d.ai_will_do && ve::any(lanes)) {
		ve::fp_vector const weight = trigger::evaluate_multiplicative_modifier_contiguous(ws, d.ai_will_do, group, group);
		bool const positive[4] = {weight[0] > 0.0f, weight[1] > 0.0f, weight[2] > 0.0f, weight[3] > 0.0f};
		lanes = lanes & ve::vbitfield_type(positive[0], positive[1], positive[2], positive[3]);
	}
	return lanes.bits();
}

} // namespace

void take_ai_decisions(sys::state& ws) {
	auto const& con = ws.container;
	int32_t const nations = int32_t(con.nation_size());
	std::vector<decision_keys> decisions;
	for(auto id : con.decision_range()) {
		decision_keys const d{id, con.decision.potential[id], con.decision.allow[id], con.decision.ai_will_do[id],
			con.decision.effect[id]};
		if(d.effect)
			decisions.push_back(d);
	}
	// Every decision's blocks of four nations, in order: block b of decision i is item i * blocks + b.
	size_t const blocks = size_t(std::max(nations, 0) + 3) / 4;
	size_t const items = decisions.size() * blocks;
	auto const first_row = [&](size_t item) { return int32_t(item % blocks) * 4; };
	// Each block's lanes depend only on the state when it is reached, which only an effect changes. A
	// window of the items ahead is tested at once; the walk takes their lanes until an effect runs, and
	// the next window starts after the block of that effect. A window that ends without an effect
	// doubles the next, so a day with few effects tests nearly everything at once, and an effect throws
	// away at most the rest of one window.
	std::vector<uint8_t> lanes(items);
	size_t next = 0;
	size_t window = first_decision_window;
	while(next < items) {
		size_t const end = std::min(items, next + window);
		parallel::for_each_range(next, end, [&](size_t a, size_t b) {
			for(size_t i = a; i < b; ++i)
				lanes[i] = uint8_t(block_lanes(ws, decisions[i / blocks], first_row(i)));
		});
		bool changed = false;
		for(; next < end && !changed; ++next) {
			for(int32_t j = 0; j < 4; ++j)
				if((lanes[next] >> j) & 1u)
					changed = take_decision(ws, decisions[next / blocks], dcon::nation_id::from_index(first_row(next) + j)) || changed;
		}
		window = changed ? first_decision_window : window * 2;
	}
}

} // namespace ai
