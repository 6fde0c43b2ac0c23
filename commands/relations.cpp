// The relations and war subsidy commands: their rules, effects and rows.
#include "commands/relations.hpp"

#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "queries/military_queries.hpp"
#include "commands/command_table.hpp"

namespace command {

namespace {

// A person's nation must hold the cost; a computer-run one pays whatever it has.
bool can_pay(sys::state const& s, dcon::nation_id sender, float cost) {
	auto const& con = s.container;
	return !con.nation.is_player_controlled.get(sender) || con.nation.diplomatic_points[sender] >= cost;
}

float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const rel = s.container.find_diplomatic_relation(a, b);
	return rel ? s.container.diplomatic_relation.value[rel] : 0.0f;
}

bool gives_subsidies(sys::state const& s, dcon::nation_id sender, dcon::nation_id target) {
	auto const row = s.container.find_unilateral_relationship(target, sender);
	return row && s.container.unilateral_relationship.war_subsidies.get(row);
}

// The messages' body line, once written: the title's "_1" key with x = sender and y = target.

// ---- rows

dcon::nation_id target_of(command_record const& r) {
	return payload_of<relations_target_data>(r).target;
}

bool validate_increase(sys::state const& s, command_record const& r) {
	return can_increase_relations(s, r.source, target_of(r));
}
bool validate_decrease(sys::state const& s, command_record const& r) {
	return can_decrease_relations(s, r.source, target_of(r));
}
bool validate_give(sys::state const& s, command_record const& r) {
	return can_give_war_subsidies(s, r.source, target_of(r));
}
bool validate_cancel(sys::state const& s, command_record const& r) {
	return can_cancel_war_subsidies(s, r.source, target_of(r));
}
void run_increase(sys::state& s, command_record const& r) {
	execute_increase_relations(s, r.source, target_of(r));
}
void run_decrease(sys::state& s, command_record const& r) {
	execute_decrease_relations(s, r.source, target_of(r));
}
void run_give(sys::state& s, command_record const& r) {
	execute_give_war_subsidies(s, r.source, target_of(r));
}
void run_cancel(sys::state& s, command_record const& r) {
	execute_cancel_war_subsidies(s, r.source, target_of(r));
}

constexpr payload_field target_fields[] = { { 0, field_kind::nation } };

constexpr command_row rows[] = {
	make_row<relations_target_data>(command_type::increase_relations, command_kind::player_action, target_fields,
		validate_increase, run_increase),
	make_row<relations_target_data>(command_type::decrease_relations, command_kind::player_action, target_fields,
		validate_decrease, run_decrease),
	make_row<relations_target_data>(command_type::give_war_subsidies, command_kind::player_action, target_fields,
		validate_give, run_give),
	make_row<relations_target_data>(command_type::cancel_war_subsidies, command_kind::player_action, target_fields,
		validate_cancel, run_cancel),
};

void post(sys::state& s, command_type t, dcon::nation_id sender, dcon::nation_id target) {
	relations_target_data d;
	d.target = target;
	add_to_command_queue(s, make_record(t, sender, d));
}

} // namespace

std::span<command_row const> relations_rows() {
	return rows;
}

// ---- validators

bool can_increase_relations(sys::state const& s, dcon::nation_id sender, dcon::nation_id target) {
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	if(!(relation_value(s, sender, target) < 200.0f))
		return false;
	return can_pay(s, sender, s.defines.increaserelation_diplomatic_cost);
}

bool can_decrease_relations(sys::state const& s, dcon::nation_id sender, dcon::nation_id target) {
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	if(auto const rel = s.container.find_diplomatic_relation(sender, target);
		rel && !(s.container.diplomatic_relation.value[rel] > -200.0f))
		return false;
	return can_pay(s, sender, s.defines.decreaserelation_diplomatic_cost);
}

bool can_give_war_subsidies(sys::state const& s, dcon::nation_id sender, dcon::nation_id target) {
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	if(!s.container.nation.is_at_war.get(target) || gives_subsidies(s, sender, target))
		return false;
	return can_pay(s, sender, s.defines.warsubsidy_diplomatic_cost);
}

bool can_cancel_war_subsidies(sys::state const& s, dcon::nation_id sender, dcon::nation_id target) {
	if(sender == target || military::are_at_war(s, sender, target))
		return false;
	if(!gives_subsidies(s, sender, target))
		return false;
	return can_pay(s, sender, s.defines.cancelwarsubsidy_diplomatic_cost);
}

// ---- executions

void execute_increase_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	nations::adjust_relationship(s, sender, target, s.defines.increaserelation_relation_on_accept);
	s.container.nation.diplomatic_points[sender] -= s.defines.increaserelation_diplomatic_cost;
	notification::post(s, notification::message_type::increase_relation, "msg_inc_rel_title", sender, target);
}

void execute_decrease_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	nations::adjust_relationship(s, sender, target, s.defines.decreaserelation_relation_on_accept);
	s.container.nation.diplomatic_points[sender] -= s.defines.decreaserelation_diplomatic_cost;
	notification::post(s, notification::message_type::decrease_relation, "msg_dec_rel_title", sender, target);
}

void execute_give_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	auto& con = s.container;
	auto row = con.find_unilateral_relationship(target, sender);
	if(!row)
		row = con.create_unilateral_relationship(target, sender);
	if(!row)
		return; // the relationship table is full: nothing is paid and nothing changes
	nations::adjust_relationship(s, sender, target, s.defines.warsubsidy_relation_on_accept);
	con.nation.diplomatic_points[sender] -= s.defines.warsubsidy_diplomatic_cost;
	con.unilateral_relationship.war_subsidies.set(row, true);
	notification::post(s, notification::message_type::war_subsidies_start, "msg_wsub_start_title", sender, target);
}

void execute_cancel_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	auto& con = s.container;
	nations::adjust_relationship(s, sender, target, s.defines.cancelwarsubsidy_relation_on_accept);
	con.nation.diplomatic_points[sender] -= s.defines.cancelwarsubsidy_diplomatic_cost;
	if(auto const row = con.find_unilateral_relationship(target, sender))
		con.unilateral_relationship.war_subsidies.set(row, false);
	if(sender != s.local_player_nation)
		notification::post(s, notification::message_type::war_subsidies_end, "msg_wsub_end_title", sender, target);
}

// ---- posting

void increase_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post(s, command_type::increase_relations, sender, target);
}
void decrease_relations(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post(s, command_type::decrease_relations, sender, target);
}
void give_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post(s, command_type::give_war_subsidies, sender, target);
}
void cancel_war_subsidies(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post(s, command_type::cancel_war_subsidies, sender, target);
}

} // namespace command
