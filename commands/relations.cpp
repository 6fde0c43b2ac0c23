// The relations and war subsidy commands: their rules and effects.
#include "commands/relations.hpp"

#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/military_queries.hpp"
#include "commands/commands.hpp"
#include "commands/command_table.hpp"

namespace command {

namespace {

// A person's nation must hold the cost; a computer-run one pays whatever it has.
bool can_pay(sys::state const& s, dcon::nation_id sender, float cost) {
	auto const& con = s.container;
	// Holding exactly the cost is enough: with a cost of 2, a balance of 2 passes and the
	// execution leaves 0, while 1.9 is refused.
	return !con.nation.is_player_controlled.get(sender) || con.nation.diplomatic_points[sender] >= cost;
}

// A pair without a relation row counts as 0. can_increase_relations therefore lets such a pair
// pass its limit, and no row is created by asking.
float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const rel = s.container.find_diplomatic_relation(a, b);
	return rel ? s.container.diplomatic_relation.value[rel] : 0.0f;
}

// The row is looked up with the receiver first and the giver second. The executions find and
// create it in the same order; swapped arguments would read the subsidies that flow the other way.
// A pair without a row has none.
bool gives_subsidies(sys::state const& s, dcon::nation_id sender, dcon::nation_id target) {
	auto const row = s.container.find_unilateral_relationship(target, sender);
	return row && s.container.unilateral_relationship.war_subsidies.get(row);
}

// The messages' body line, once written: the title's "_1" key with x = sender and y = target.

void queue_record(sys::state& s, command_type t, dcon::nation_id sender, dcon::nation_id target) {
	// The four commands share one payload, so only the type tells them apart. Nothing is validated
	// here, and the queue may drop the record, for instance when the current scene takes no
	// commands.
	relations_target_data d;
	d.target = target;
	add_to_command_queue(s, make_record(t, sender, d));
}

} // namespace

// ---- validators

bool can_increase_relations(sys::state const& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	// The limit itself is refused: 199 passes, 200 does not. Written as a negated "below", the
	// test also turns away a value that is not a number.
	if(!(relation_value(s, sender, target) < 200.0f))
		return false;
	return can_pay(s, sender, s.defines.increaserelation_diplomatic_cost);
}

bool can_decrease_relations(sys::state const& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	// Without a row the limit test is skipped, which comes to the same as a relation of 0. With
	// one, -199 passes and -200 is refused.
	if(auto const rel = s.container.find_diplomatic_relation(sender, target);
		rel && !(s.container.diplomatic_relation.value[rel] > -200.0f))
		return false;
	return can_pay(s, sender, s.defines.decreaserelation_diplomatic_cost);
}

bool can_give_war_subsidies(sys::state const& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	// War between the two was ruled out above, so the target's war here is with some third nation.
	// The second test keeps a sender from paying again for subsidies that already run.
	if(!s.container.nation.is_at_war.get(target) || gives_subsidies(s, sender, target))
		return false;
	return can_pay(s, sender, s.defines.warsubsidy_diplomatic_cost);
}

bool can_cancel_war_subsidies(sys::state const& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	// Unlike giving, this does not ask whether the target is still at war, so subsidies can be
	// stopped after its war has ended. Stopping has a cost of its own.
	if(!gives_subsidies(s, sender, target))
		return false;
	return can_pay(s, sender, s.defines.cancelwarsubsidy_diplomatic_cost);
}

// ---- executions

void execute_increase_relations(sys::state& s, dcon::nation_id sender, relations_target_data const& d) {
	// The validator's tests are not repeated here. A caller that skips them has the points
	// subtracted whatever the balance is.
	dcon::nation_id const target = d.target;
	nations::adjust_relationship(s, sender, target, s.defines.increaserelation_relation_on_accept);
	s.container.nation.diplomatic_points[sender] -= s.defines.increaserelation_diplomatic_cost;
	notification::post(s, notification::message_type::increase_relation, "msg_inc_rel_title",
		notification::nations_line(s, "msg_inc_rel_1", sender, target), sender, target);
}

void execute_decrease_relations(sys::state& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	// The define is passed on as it stands, with no change of sign, so the relation falls only if
	// the game data gives a negative amount.
	nations::adjust_relationship(s, sender, target, s.defines.decreaserelation_relation_on_accept);
	s.container.nation.diplomatic_points[sender] -= s.defines.decreaserelation_diplomatic_cost;
	notification::post(s, notification::message_type::decrease_relation, "msg_dec_rel_title",
		notification::nations_line(s, "msg_dec_rel_1", sender, target), sender, target);
}

void execute_give_war_subsidies(sys::state& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	auto& con = s.container;
	// Cancelling clears the flag but keeps the row, so an earlier subsidy may have left one to
	// reuse. A row is created only when the pair has none.
	auto row = con.find_unilateral_relationship(target, sender);
	if(!row)
		row = con.create_unilateral_relationship(target, sender);
	if(!row)
		return; // the relationship table is full: nothing is paid and nothing changes
	nations::adjust_relationship(s, sender, target, s.defines.warsubsidy_relation_on_accept);
	con.nation.diplomatic_points[sender] -= s.defines.warsubsidy_diplomatic_cost;
	con.unilateral_relationship.war_subsidies.set(row, true);
	notification::post(s, notification::message_type::war_subsidies_start, "msg_wsub_start_title",
		notification::nations_line(s, "msg_wsub_start_1", sender, target), sender, target);
}

void execute_cancel_war_subsidies(sys::state& s, dcon::nation_id sender, relations_target_data const& d) {
	dcon::nation_id const target = d.target;
	auto& con = s.container;
	// The relation change and the cost apply even when no row is found below; only clearing the
	// flag depends on the row.
	nations::adjust_relationship(s, sender, target, s.defines.cancelwarsubsidy_relation_on_accept);
	con.nation.diplomatic_points[sender] -= s.defines.cancelwarsubsidy_diplomatic_cost;
	if(auto const row = con.find_unilateral_relationship(target, sender))
		con.unilateral_relationship.war_subsidies.set(row, false);
	// The notice is left out when the local player is the one cancelling. The other three
	// executions post theirs without such a test.
	if(sender != s.local_player_nation)
		notification::post(s, notification::message_type::war_subsidies_end, "msg_wsub_end_title",
			notification::nations_line(s, "msg_wsub_end_1", sender, target), sender, target);
}

// ---- posting

void post::increase_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	queue_record(s, command_type::increase_relations, sender, target);
}
void post::decrease_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	queue_record(s, command_type::decrease_relations, sender, target);
}
void post::give_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	queue_record(s, command_type::give_war_subsidies, sender, target);
}
void post::cancel_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	queue_record(s, command_type::cancel_war_subsidies, sender, target);
}

} // namespace command
