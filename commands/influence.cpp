// The influence and sphere commands: their rules and effects.
#include "commands/influence.hpp"

#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"
#include "queries/military_queries.hpp"
#include "commands/commands.hpp"
#include "commands/command_table.hpp"

namespace command {

namespace inf = nations::influence;

namespace {

// Callers name the great power first, while the container's lookup wants the target first, so the
// swap is kept in this one place. The result is an empty id when the pair has no row.
dcon::gp_relationship_id gp_row(sys::state const& s, dcon::nation_id great_power, dcon::nation_id target) {
	return s.container.find_gp_relationship(target, great_power);
}

// The row of the pair, created when missing; none when the table is full.
dcon::gp_relationship_id find_or_create_row(sys::state& s, dcon::nation_id great_power, dcon::nation_id target) {
	if(auto const r = gp_row(s, great_power, target))
		return r;
	// Creation can fail and hand back an empty id, so callers test the result before they index
	// any row field with it.
	return s.container.create_gp_relationship(target, great_power);
}

// A missing row is neutral, unbanned and without influence.
uint8_t status_of(sys::state const& s, dcon::nation_id great_power, dcon::nation_id target) {
	auto const r = gp_row(s, great_power, target);
	// Zero carries no flag and the lowest level bits, so a rival without a row passes a ban test
	// and is compared as a neutral one. Only reads may use this fallback, since there is no row to
	// write to.
	return r ? s.container.gp_relationship.status[r] : uint8_t(0);
}
uint8_t level_of(sys::state const& s, dcon::nation_id great_power, dcon::nation_id target) {
	// The status byte packs the level together with the ban, discredit and priority bits. Without
	// the mask, a friendly nation with a priority set would not compare equal to the plain
	// friendly level.
	return uint8_t(status_of(s, great_power, target) & inf::level_mask);
}

bool is_gp(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.is_great_power.get(n);
}

// The test every influence action shares: a great power acting on a smaller nation it has a row
// with, holding the cost in influence (unless waived), not banned there and not at war with it. The
// rival's own conditions are the caller's.
bool common_test(sys::state const& s, dcon::nation_id sender, dcon::nation_id target, float cost, bool pays) {
	auto const& con = s.container;
	// As the sender must be a great power and the target must not be, this also rules out a nation
	// acting on itself.
	if(!is_gp(s, sender) || is_gp(s, target))
		return false;
	// The row is looked up before the cost and ban tests because both index it. An action that
	// passes therefore has a sender's row for its execution to charge, waived cost or not.
	auto const r = gp_row(s, sender, target);
	if(!r)
		return false;
	// Holding exactly the cost is enough: with a cost of 50, an influence of 50 passes and 49.9
	// fails. Written as a negated comparison, it also refuses a value that is not a number.
	if(pays && !(con.gp_relationship.influence[r] >= cost))
		return false;
	// This is the sender's own ban with the target. A ban on the rival is looked at only by the
	// callers that care about it.
	if((con.gp_relationship.status[r] & inf::is_banned) != 0)
		return false;
	return !military::are_at_war(s, sender, target);
}

// A second great power that is not the sender.
bool rival_ok(sys::state const& s, dcon::nation_id sender, dcon::nation_id rival) {
	// Together with the shared test, which refuses a great power as target, this also keeps the
	// rival and the target apart.
	return is_gp(s, rival) && rival != sender;
}

// The rival's level with the target does not lie above the sender's.
bool rival_not_above(sys::state const& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	// Equal levels pass: a friendly sender may act against a friendly rival, but not against one
	// that has the target in its sphere.
	return !inf::is_greater_level(level_of(s, rival, target), level_of(s, sender, target));
}

sys::date penalty_end(sys::state const& s, float days) {
	// The cast drops the fraction, so 180.9 days end the penalty 180 days from the current date.
	return s.current_date + int32_t(days);
}

// The body of a discredit or a ban: the action's line (x = sender, y = target, val = rival), then the
// line with the date its penalty ends (x).
notification::body_writer penalty_body(sys::state const& s, char const* action_key, char const* until_key,
	dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival, sys::date until) {
	if(!notification::wanted(s))
		return {}; // nobody will show it: spare the capture, which does not fit a small buffer
	// The writer runs later, so it owns its copies of the action line and the date. The key is
	// captured as a bare pointer and must outlive the writer, which the string literals passed by
	// the callers do.
	return [action = notification::nations_line(s, action_key, sender, target, rival), until_key, until](
				 sys::state& st, text::layout_base& w) {
		action(st, w);
		text::add_line_with_variable(st, w, until_key, text::variable::x, until);
	};
}

// The sender travels as the source of the record and not in the payload. No rule is tested while
// posting; the matching validator holds them.
void post_action(sys::state& s, command_type t, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	influence_action_data d;
	d.target = target;
	d.rival = rival;
	add_to_command_queue(s, make_record(t, sender, d));
}
void post_target(sys::state& s, command_type t, dcon::nation_id sender, dcon::nation_id target) {
	influence_target_data d;
	d.target = target;
	add_to_command_queue(s, make_record(t, sender, d));
}

} // namespace

// ---- validators

bool can_change_influence_priority(sys::state const& s, dcon::nation_id sender, influence_priority_data const& d) {
	dcon::nation_id const target = d.target;
	// Neither a row, influence, a ban nor a war matters here. A great power can thus set a
	// priority for a nation it has no row with yet, and the execution creates that row.
	return is_gp(s, sender) && !is_gp(s, target);
}

bool can_discredit_advisors(sys::state const& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	if(!rival_ok(s, sender, rival) || !common_test(s, sender, target, s.defines.discredit_influence_cost, true))
		return false;
	// A sender whose own standing is hostile cannot discredit anyone; opposed is still enough,
	// unlike for expelling advisors.
	if(level_of(s, sender, target) == inf::level_hostile)
		return false;
	// A rival that is already banned cannot be discredited on top of it. A rival without a row
	// reads as unbanned and passes.
	if((status_of(s, rival, target) & inf::is_banned) != 0)
		return false;
	return rival_not_above(s, sender, target, rival);
}

bool can_expel_advisors(sys::state const& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	if(!rival_ok(s, sender, rival) || !common_test(s, sender, target, s.defines.expeladvisors_influence_cost, true))
		return false;
	auto const level = level_of(s, sender, target);
	// Stricter than discrediting: both levels below neutral are refused, so the sender must be at
	// least neutral with the target.
	if(level == inf::level_opposed || level == inf::level_hostile)
		return false;
	return rival_not_above(s, sender, target, rival);
}

bool can_ban_embassy(sys::state const& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	if(!rival_ok(s, sender, rival) || !common_test(s, sender, target, s.defines.banembassy_influence_cost, true))
		return false;
	auto const level = level_of(s, sender, target);
	// Only the two highest levels allow a ban, which makes it the most demanding of the actions
	// against a rival's advisors.
	if(level != inf::level_friendly && level != inf::level_in_sphere)
		return false;
	return rival_not_above(s, sender, target, rival);
}

bool can_increase_opinion(sys::state const& s, dcon::nation_id sender, influence_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(!common_test(s, sender, target, s.defines.increaseopinion_influence_cost, true))
		return false;
	// The level must lie below friendly. Friendly itself is refused, which leaves the step into
	// the sphere to can_add_to_sphere and its own cost.
	return inf::is_greater_level(inf::level_friendly, level_of(s, sender, target));
}

bool can_decrease_opinion(sys::state const& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	// A sphere leader's standing is not lowered this way; that is what removing the target from
	// the sphere does. An empty rival matches a target without a leader and is refused here too.
	if(s.container.nation.in_sphere_of[target] == rival)
		return false;
	if(!rival_ok(s, sender, rival) || !common_test(s, sender, target, s.defines.decreaseopinion_influence_cost, true))
		return false;
	// Hostile on either side refuses: the sender has no standing to use, or the rival has no lower
	// level to fall to.
	if(level_of(s, sender, target) == inf::level_hostile || level_of(s, rival, target) == inf::level_hostile)
		return false;
	return rival_not_above(s, sender, target, rival);
}

bool can_add_to_sphere(sys::state const& s, dcon::nation_id sender, influence_target_data const& d) {
	dcon::nation_id const target = d.target;
	if(!common_test(s, sender, target, s.defines.addtosphere_influence_cost, true))
		return false;
	// The level must be exactly friendly and the target must have no leader, so a nation is never
	// taken straight out of another's sphere: it has to be removed from there first.
	return level_of(s, sender, target) == inf::level_friendly && !s.container.nation.in_sphere_of[target];
}

bool can_remove_from_sphere(sys::state const& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	// The empty rival is refused first, because a target outside any sphere holds an empty id as
	// its leader and would otherwise count as a match.
	if(!rival || s.container.nation.in_sphere_of[target] != rival)
		return false;
	// The leader may name itself as rival to let the target go, which is why rival_ok is not used.
	// Its influence cost is waived, but the row, ban and war tests still apply to it.
	if(!common_test(s, sender, target, s.defines.removefromsphere_influence_cost, rival != sender))
		return false;
	auto const level = level_of(s, sender, target);
	return level == inf::level_friendly || level == inf::level_in_sphere;
}

// ---- executions

void execute_change_influence_priority(sys::state& s, dcon::nation_id sender, influence_priority_data const& d) {
	dcon::nation_id const target = d.target;
	uint8_t const priority = d.priority;
	auto const r = find_or_create_row(s, sender, target);
	// The validator does not look at the priority, so its range is enforced here: 0 to 3 is
	// written and a greater value changes no status bits.
	if(!r || priority > 3)
		return;
	auto& status = s.container.gp_relationship.status[r];
	// The old priority bits are cleared before the new ones are merged in. Merging 1 over a stored
	// 2 without clearing would give 3. The level and the flags stay as they are.
	status = uint8_t((status & ~inf::priority_mask) | (priority << inf::priority_shift));
}

void execute_discredit_advisors(sys::state& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	// The sender's row is tested first, so that no row is created for the rival when the action
	// cannot be charged.
	auto const theirs = own ? find_or_create_row(s, rival, target) : dcon::gp_relationship_id{};
	if(!theirs)
		return; // no own row, or no free row for the rival: nothing is spent
	// The balance is not tested again, so can_discredit_advisors must hold in the state this runs
	// on; otherwise the influence could drop below zero.
	con.gp_relationship.influence[own] -= s.defines.discredit_influence_cost;
	nations::adjust_relationship(s, sender, rival, s.defines.discredit_relation_on_accept);
	con.gp_relationship.status[theirs] |= inf::is_discredited;
	auto const until = penalty_end(s, s.defines.discredit_days);
	// A row has one expiry date for both penalties, so a later discredit or ban replaces it. The
	// message shows the same value that is stored.
	con.gp_relationship.penalty_expires_date[theirs] = until;
	// The two calls order the nations differently: the body takes sender, target, rival, while the
	// notification takes sender, rival, target. Swapping them would report the wrong nation.
	notification::post(s, notification::message_type::discredit, "msg_discredit_title",
		penalty_body(s, "msg_discredit_1", "msg_discredit_2", sender, target, rival, until), sender, rival, target);
}

void execute_expel_advisors(sys::state& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	if(!own)
		return;
	con.gp_relationship.influence[own] -= s.defines.expeladvisors_influence_cost;
	nations::adjust_relationship(s, sender, rival, s.defines.expeladvisors_relation_on_accept);
	// Unlike a discredit or a ban, no row is created for the rival: without one there is no
	// influence to wipe and no flag to clear. The sender has paid in either case.
	if(auto const theirs = gp_row(s, rival, target)) {
		con.gp_relationship.influence[theirs] = 0.0f;
		// Only the discredit flag is dropped; the rival keeps its level and its priority.
		con.gp_relationship.status[theirs] &= uint8_t(~inf::is_discredited);
	}
	notification::post(s, notification::message_type::expell, "msg_expel_title",
		notification::nations_line(s, "msg_expel_1", sender, target, rival), sender, rival, target);
}

void execute_ban_embassy(sys::state& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	auto const theirs = own ? find_or_create_row(s, rival, target) : dcon::gp_relationship_id{};
	if(!theirs)
		return;
	con.gp_relationship.influence[own] -= s.defines.banembassy_influence_cost;
	nations::adjust_relationship(s, sender, rival, s.defines.banembassy_relation_on_accept);
	con.gp_relationship.status[theirs] |= inf::is_banned;
	// A ban both blocks the rival's further actions, through the ban test in common_test, and
	// wipes the influence it had gathered.
	con.gp_relationship.influence[theirs] = 0.0f;
	auto const until = penalty_end(s, s.defines.banembassy_days);
	con.gp_relationship.penalty_expires_date[theirs] = until;
	notification::post(s, notification::message_type::ban, "msg_ban_title",
		penalty_body(s, "msg_ban_1", "msg_ban_2", sender, target, rival, until), sender, rival, target);
}

void execute_increase_opinion(sys::state& s, dcon::nation_id sender, influence_target_data const& d) {
	dcon::nation_id const target = d.target;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	if(!own)
		return;
	con.gp_relationship.influence[own] -= s.defines.increaseopinion_influence_cost;
	// The whole status byte goes in and comes back, not just the level, so the result can be
	// stored without merging the other bits again.
	con.gp_relationship.status[own] = inf::increase_level(con.gp_relationship.status[own]);
	notification::post(s, notification::message_type::increase_opinion, "msg_op_inc_title",
		notification::nations_line(s, "msg_op_inc_1", sender, target), sender, target);
}

void execute_decrease_opinion(sys::state& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	// A rival without a row counts as neutral, so one is created to hold its lowered level.
	auto const theirs = own ? find_or_create_row(s, rival, target) : dcon::gp_relationship_id{};
	if(!theirs)
		return;
	con.gp_relationship.influence[own] -= s.defines.decreaseopinion_influence_cost;
	nations::adjust_relationship(s, sender, rival, s.defines.decreaseopinion_relation_on_accept);
	con.gp_relationship.status[theirs] = inf::decrease_level(con.gp_relationship.status[theirs]);
	notification::post(s, notification::message_type::decrease_opinion, "msg_op_dec_title",
		notification::nations_line(s, "msg_op_dec_1", sender, target, rival), sender, rival, target);
}

void execute_add_to_sphere(sys::state& s, dcon::nation_id sender, influence_target_data const& d) {
	dcon::nation_id const target = d.target;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	if(!own)
		return;
	con.gp_relationship.influence[own] -= s.defines.addtosphere_influence_cost;
	con.gp_relationship.status[own] = inf::increase_level(con.gp_relationship.status[own]);
	// Membership is recorded twice, as the level in the sender's row and as the target's leader.
	// Both must change together, since the validators read one or the other.
	con.nation.in_sphere_of[target] = sender;
	notification::post(s, notification::message_type::add_sphere, "msg_add_sphere_title",
		notification::nations_line(s, "msg_add_sphere_1", sender, target), sender, target);
}

void execute_remove_from_sphere(sys::state& s, dcon::nation_id sender, influence_action_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::nation_id const rival = d.rival;
	auto& con = s.container;
	auto const own = gp_row(s, sender, target);
	// The row is needed only to pay influence. A leader letting go pays in infamy and prestige
	// instead, so it can go on without one.
	if(sender != rival && !own)
		return;
	// Clearing the leader first loses nothing, because the leader's row is found through the rival
	// named in the command.
	con.nation.in_sphere_of[target] = dcon::nation_id{};
	// The leader's level drops whoever sent the command, so that it no longer reads as in sphere
	// once the target has left.
	if(auto const leader_row = gp_row(s, rival, target))
		con.gp_relationship.status[leader_row] = inf::decrease_level(con.gp_relationship.status[leader_row]);
	if(sender == rival) {
		// The infamy cost is added and the prestige cost is passed negated: values of 5 and 10
		// mean 5 more infamy and a prestige change of -10.
		con.nation.infamy[sender] += s.defines.removefromsphere_infamy_cost;
		nations::adjust_prestige(s, sender, -s.defines.removefromsphere_prestige_cost);
	} else {
		// Reached only when the sender is not the leader, where the test at the top has made sure
		// that the row exists.
		con.gp_relationship.influence[own] -= s.defines.removefromsphere_influence_cost;
		nations::adjust_relationship(s, sender, rival, s.defines.removefromsphere_relation_on_accept);
	}
	// The leader letting go names no rival.
	notification::post(s, notification::message_type::rem_sphere, "msg_rem_sphere_title",
		sender == rival ? notification::nations_line(s, "msg_rem_sphere_1", sender, target)
										: notification::nations_line(s, "msg_rem_sphere_2", sender, target, rival),
		sender, rival, target);
}

// ---- posting

void post::change_influence_priority(sys::state& s, dcon::nation_id sender, dcon::nation_id target, uint8_t priority) {
	influence_priority_data d;
	d.target = target;
	// The priority is queued as given; its range is tested when the command executes.
	d.priority = priority;
	add_to_command_queue(s, make_record(command_type::change_influence_priority, sender, d));
}
void post::discredit_advisors(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	post_action(s, command_type::discredit_advisors, sender, target, rival);
}
void post::expel_advisors(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	post_action(s, command_type::expel_advisors, sender, target, rival);
}
void post::ban_embassy(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	post_action(s, command_type::ban_embassy, sender, target, rival);
}
void post::increase_opinion(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::increase_opinion, sender, target);
}
void post::decrease_opinion(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	post_action(s, command_type::decrease_opinion, sender, target, rival);
}
void post::add_to_sphere(sys::state& s, dcon::nation_id sender, dcon::nation_id target) {
	post_target(s, command_type::add_to_sphere, sender, target);
}
// To release a nation from its own sphere, the sender passes itself as the rival; any other rival
// must be the target's current leader.
void post::remove_from_sphere(sys::state& s, dcon::nation_id sender, dcon::nation_id target, dcon::nation_id rival) {
	post_action(s, command_type::remove_from_sphere, sender, target, rival);
}

} // namespace command
