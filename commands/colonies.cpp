// The colonial commands: investing in a colonisation (starting one), abandoning it, finishing it and
// upgrading a colonial state.
#include "commands/colonies.hpp"

#include "gamerules/provinces/provinces.hpp"
#include "commands/command_table.hpp"
#include "platform/assertion.hpp"
#include "queries/province_kinds.hpp"
#include "gamerules/narrowing.hpp"

#include <algorithm>

namespace command {

namespace {

// Empties a colonisation row before it returns to the free list.
void remove_colonization(sys::state& s, dcon::colonization_id k) {
	auto& c = s.container;
	// All fields are cleared while k still names this colonisation. After delete_colonization the
	// id belongs to a free row, which a later create_colonization may hand to another nation.
	c.colonization.last_investment[k] = sys::date{};
	c.colonization.points_invested[k] = 0;
	c.colonization.level[k] = 0;
	c.delete_colonization(k);
}

// Gives the state instance of the province, not its definition, and does not test whether that
// state is colonial. colony_state_of serves only as a filter here, so a sea province or one
// outside every state yields 0 without its membership being read.
dcon::state_instance_id colonial_state_of(sys::state const& s, dcon::province_id p) {
	return colony_state_of(s, p) ? s.container.province.state_membership[p] : dcon::state_instance_id{};
}

} // namespace

// Each check and effect below starts from this lookup, the upgrade by way of colonial_state_of. A
// result of 0 makes the checks refuse and the effects change nothing.
dcon::state_definition_id colony_state_of(sys::state const& s, dcon::province_id p) {
	if(!provinces::is_land(s, p))
		return dcon::state_definition_id{};
	return s.container.abstract_state_membership.state[p];
}

// ---- Upgrade

bool can_upgrade_colony_to_state(sys::state const& s, dcon::nation_id source, colony_province_data const& d) {
	dcon::province_id const p = d.p;
	auto const st = colonial_state_of(s, p);
	// The tests for 0 come first: a source of 0 must not get as far as the comparison, where it
	// would equal the owner field of a state that nobody owns, and st must exist before it is used
	// as an index.
	return source && st && s.container.state_ownership.nation[st] == source && provinces::can_upgrade_colony_to_state(s, st);
}

void execute_upgrade_colony_to_state(sys::state& s, dcon::nation_id source, colony_province_data const& d) {
	dcon::province_id const p = d.p;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	// Only a missing state is caught here. Ownership and the other conditions of the upgrade are
	// the business of can_upgrade_colony_to_state, which has to have passed before.
	if(auto const st = colonial_state_of(s, p))
		provinces::upgrade_colonial_state(s, source, st);
}

void post::upgrade_colony_to_state(sys::state& s, dcon::nation_id source, dcon::province_id p) {
	// The four colonial commands share one payload structure, so the command type given here is
	// all that tells their records apart. The state changes only when the effect runs, not in this
	// call.
	add_to_command_queue(s, make_record(command_type::upgrade_colony_to_state, source, colony_province_data{p}));
}

// ---- Invest

bool can_invest_in_colony(sys::state const& s, dcon::nation_id source, colony_province_data const& payload) {
	dcon::province_id const p = payload.p;
	auto const d = colony_state_of(s, p);
	if(!source || !d)
		return false;
	// One command serves two cases with separate rules: a nation that already has a colonisation
	// in this state adds to it, any other nation starts one. The first command of a nation is thus
	// judged by can_start_colony, and its next one by can_invest_in_colony.
	if(provinces::is_colonizing(s, source, d))
		return provinces::can_invest_in_colony(s, source, d);
	return provinces::can_start_colony(s, source, d);
}

void execute_invest_in_colony(sys::state& s, dcon::nation_id source, colony_province_data const& payload) {
	dcon::province_id const p = payload.p;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	auto const d = colony_state_of(s, p);
	if(!source || !d)
		return;
	// This choice has to stay the same as in can_invest_in_colony, or a command checked under one
	// rule would run the effect of the other. Returning here also keeps a nation from getting a
	// second row in the same state.
	if(provinces::is_colonizing(s, source, d)) {
		provinces::increase_colonial_investment(s, source, d);
		return;
	}
	bool const adjacent = provinces::is_adjacent_for_colony(s, source, d);
	// A full colonisation table starts nothing.
	auto const k = c.create_colonization(d, source);
	// Leaving at this point keeps the stage of the state as it was, so a failed start leaves no
	// trace.
	if(!k)
		return;
	// The neighbour modifier is added, not multiplied, so a negative one makes the start cheaper.
	// If the initial cost were 80 and the modifier -10, a nation adjacent to the state would begin
	// with 70 points and any other with 80.
	float const points = s.defines.colonization_interest_cost_initial +
		(adjacent ? s.defines.colonization_interest_cost_neighbor_modifier : 0.0f);
	// The three fields filled here are the ones that remove_colonization clears.
	c.colonization.level[k] = 1;
	c.colonization.last_investment[k] = s.current_date;
	c.colonization.points_invested[k] = narrowing::to_u16(points);
	// The stage belongs to the state definition and is shared by all its colonizers, unlike the
	// level, which is kept per row. can_finish_colonization waits for stage 3, and finishing sets
	// it back to 0.
	c.state_definition.colonization_stage[d] = 1;
}

void post::invest_in_colony(sys::state& s, dcon::nation_id source, dcon::province_id p) {
	add_to_command_queue(s, make_record(command_type::invest_in_colony, source, colony_province_data{p}));
}

// ---- Abandon

bool can_abandon_colony(sys::state const& s, dcon::nation_id source, colony_province_data const& payload) {
	dcon::province_id const p = payload.p;
	auto const d = colony_state_of(s, p);
	// Having a colonisation in the state is enough to give it up; neither its level nor the stage
	// of the state matters.
	return source && d && provinces::is_colonizing(s, source, d);
}

void execute_abandon_colony(sys::state& s, dcon::nation_id source, colony_province_data const& payload) {
	dcon::province_id const p = payload.p;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	auto const d = colony_state_of(s, p);
	if(!d)
		return;
	// Deleting moves the last row of the list into the freed place: walk from the end.
	for(size_t i = c.colonization_of_state(d).size(); i-- > 0;) {
		// The list is fetched anew in each pass because a deletion changes it. With rows A, S, B
		// and source S, index 2 keeps B, index 1 deletes S and B moves into its place, and index 0
		// looks at A; B had already been examined, so no row is missed. An empty list gives no
		// pass at all, since the loop tests i before lowering it.
		auto const list = c.colonization_of_state(d);
		if(i < list.size() && c.colonization.colonizer[list[i]] == source)
			remove_colonization(s, list[i]);
	}
}

void post::abandon_colony(sys::state& s, dcon::nation_id source, dcon::province_id p) {
	add_to_command_queue(s, make_record(command_type::abandon_colony, source, colony_province_data{p}));
}

// ---- Finish

bool can_finish_colonization(sys::state const& s, dcon::nation_id source, colony_province_data const& payload) {
	dcon::province_id const p = payload.p;
	auto const& c = s.container;
	auto const d = colony_state_of(s, p);
	// The test of d has to precede the read of the stage, which uses d as an index.
	if(!source || !d || c.state_definition.colonization_stage[d] != 3)
		return false;
	auto const list = c.colonization_of_state(d);
	// The colonizer of the first row alone decides: a nation whose row stands further back is
	// refused even at stage 3. The test for an empty list must come first, as front() needs an
	// element.
	return !list.empty() && c.colonization.colonizer[list.front()] == source;
}

void execute_finish_colonization(sys::state& s, dcon::nation_id source, colony_province_data const& payload) {
	dcon::province_id const p = payload.p;
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& c = s.container;
	auto const d = colony_state_of(s, p);
	if(!source || !d)
		return;
	// Only provinces without an owner go to the source; those already owned stay with their
	// nation. In a state of five provinces of which two are owned, three change hands.
	for(auto q : c.abstract_state_membership_of_state(d)) {
		if(!c.province_ownership.nation[q])
			(void)provinces::change_province_owner(s, dcon::province_id(q), source);
	}
	c.state_definition.colonization_temperature[d] = 0.0f;
	// With the stage back at 0, can_finish_colonization refuses a repeat of the command for this
	// state.
	c.state_definition.colonization_stage[d] = 0;
	// The rows of all colonizers go, not just those of the source, so the rivals lose their
	// investments too. The list is read again in each pass and shrinks by one, and taking the last
	// row means that no other has to move.
	while(!c.colonization_of_state(d).empty())
		remove_colonization(s, c.colonization_of_state(d).back());
}

void post::finish_colonization(sys::state& s, dcon::nation_id source, dcon::province_id p) {
	add_to_command_queue(s, make_record(command_type::finish_colonization, source, colony_province_data{p}));
}

} // namespace command
