// The computer players' monthly war declarations: every nation's target is searched in parallel, then
// the nations declare in id order with their preferred goal, then mobilise or stand down.
#include "commands/ai_orders/orders.hpp"
#include <algorithm>
#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "commands/war.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"

namespace ai {

namespace {
// The declarations fill the shared new-war lists: a second run inside the first would overwrite them.
thread_local bool declaring = false;
} // namespace

void declare_wars(sys::state& ws) {
	ENGINE_ASSERT(!declaring, "the monthly declarations do not nest");
	declaring = true;
	auto& con = ws.container;
	// One slot per nation, written only by that nation's search.
	std::vector<dcon::nation_id> targets(con.nation_size());
	sys::state const& read_only = ws;
	parallel::for_each_range(0, targets.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			if(con.nation_is_valid(n))
				find_war_target(read_only, n, targets[i]);
		}
	});

	auto& ranked = new_war_ranked_states();
	auto& candidates = new_war_candidates();
	for(size_t i = 0; i < targets.size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		auto const target = targets[i];
		// At-war is read now: a nation attacked earlier in this loop does not declare.
		if(!target || !con.nation_is_valid(n) || con.nation.owned_province_count[n] == 0 || con.nation.is_at_war.get(n))
			continue;
		rank_target_states(ranked, ws, n, target);
		candidates.clear();
		for(auto const& held : con.nation.available_cbs.get(n))
			if(held.target == target.value)
				add_new_war_wargoal_candidate(ws, n, target, dcon::cb_type_id(held.cb_type));
		for(auto c : con.cb_type_range())
			if((con.cb_type.type_bits[c] & military::cb_flag::always) != 0)
				add_new_war_wargoal_candidate(ws, n, target, c);
		if(candidates.empty())
			continue;
		std::sort(candidates.begin(), candidates.end(),
			[&](wargoal_candidate const& a, wargoal_candidate const& b) { return wargoal_candidate_order(ws, n, a, b); });
		// Copied: the new war's leaders add their goals through the same candidate builders.
		auto const g = candidates.front();
		candidates.clear();
		if(!command::can_declare_war(ws, n, { .target = g.target, .state = g.state_definition,
			.tag = g.national_identity, .secondary = g.secondary_nation, .cb = g.cb_type }))
			continue;
		command::execute_declare_war(ws, n, { .target = g.target, .state = g.state_definition,
			.tag = g.national_identity, .secondary = g.secondary_nation, .cb = g.cb_type, .call_allies = true });
	}
	ranked.clear();
	declaring = false;

	update_mobilization(ws);
}

} // namespace ai
