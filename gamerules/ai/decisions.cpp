// The decisions the computer nations take: conditions tested four nations at a time, then once more
// for each nation just before its effect runs, since an earlier nation's effect may have changed them.
#include "gamerules/ai/focuses.hpp"

#include "gamerules/notifications/notifications.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/lines.hpp"

#include <algorithm>

namespace ai {

namespace {

struct decision_keys {
	dcon::decision_id id;
	dcon::trigger_key potential;
	dcon::trigger_key allow;
	dcon::value_modifier_key ai_will_do;
	dcon::effect_key effect;
};

// Runs the decision for n when its conditions still hold, and tells the player.
void take_decision(sys::state& ws, decision_keys const& d, dcon::nation_id n, bool lane) {
	// An earlier nation's effect may have ended this one.
	if(!lane || !ws.container.nation_is_valid(n))
		return;
	int32_t const slot = n.index();
	if(d.potential && !trigger::evaluate(ws, d.potential, slot, slot, -1))
		return;
	if(d.allow && !trigger::evaluate(ws, d.allow, slot, slot, -1))
		return;
	// The same two random values as the player's decision command draws, so that the effect's
	// description (shown later) matches what ran.
	uint32_t const first = ws.current_date.to_raw_value();
	uint32_t const second = (uint32_t(n.index()) * 16u) ^ uint32_t(d.id.index());
	effect::execute(ws, d.effect, slot, slot, -1, first, second);
	// Its body: "msg_decision_1" with the nation and the decision's name (as the player's decisions
	// write it), then "msg_decision_2" and the description of the effect from the same slots and
	// random values.
	notification::post(ws, notification::message_type::decision, "msg_decision_title",
		[id = d.id, eff = d.effect, slot, first, second, who = notification::identity_at_posting(ws, n)](
			sys::state& st, text::layout_base& w) {
			text::add_line_with_two_variables(
				st, w, "msg_decision_1", text::variable::x, who, text::variable::y, st.container.decision.name[id]);
			text::add_key_name_line(st, w, "msg_decision_2");
			if(auto const describe = st.message_describers.effect)
				describe(st, w, eff, slot, slot, -1, first, second);
		},
		n);
}

// The nations of the block starting at row `first` that take the decision.
void for_each_nation_block(sys::state& ws, decision_keys const& d, int32_t first) {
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
		return;
	ve::vbitfield_type lanes(candidates[0], candidates[1], candidates[2], candidates[3]);
	auto const group = ve::contiguous_tags<dcon::nation_id>(first);
	if(d.potential) {
		lanes = lanes & trigger::evaluate_contiguous(ws, d.potential, group, group, -1);
		if(ve::none(lanes))
			return;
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
	for(int32_t j = 0; j < live; ++j)
		take_decision(ws, d, dcon::nation_id::from_index(first + j), lanes[j]);
}

} // namespace

void take_ai_decisions(sys::state& ws) {
	auto const& con = ws.container;
	int32_t const nations = int32_t(con.nation_size());
	for(auto id : con.decision_range()) {
		decision_keys const d{id, con.decision.potential[id], con.decision.allow[id], con.decision.ai_will_do[id],
			con.decision.effect[id]};
		if(!d.effect)
			continue;
		for(int32_t first = 0; first < nations; first += 4)
			for_each_nation_block(ws, d, first);
	}
}

} // namespace ai
