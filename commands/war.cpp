// The war commands: casus belli fabrication, war declaration, war goals and intervention.
#include "commands/war.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "commands/command_table.hpp"
#include "platform/assertion.hpp"

#include <algorithm>

namespace command {

namespace {

namespace cb_flag = military::cb_flag;

// The checks on diplomatic points below apply only where this holds; other nations pass them
// whatever their balance. The execute functions charge every sender alike.
bool player_controlled(sys::state const& s, dcon::nation_id n) {
	return s.container.nation.is_player_controlled.get(n);
}

// The nation a declaration on the target is really made against: its overlord when it has one.
dcon::nation_id real_target_of(sys::state const& s, dcon::nation_id target) {
	// Only one step up is taken: the overlord of an overlord is not looked for. A nation without
	// an overlord has an invalid id here and stands for itself.
	auto const overlord = s.container.overlord.ruler[target];
	return overlord ? overlord : target;
}

// The sender holds a casus belli of this type against the target.
bool holds_cb(sys::state const& s, dcon::nation_id n, dcon::nation_id target, dcon::cb_type_id cb) {
	// Both type and target must match in the same entry; a casus belli of the right type against
	// another nation does not count.
	for(auto const& held : s.container.nation.available_cbs.get(n))
		if(held.cb_type == cb.value && held.target == target.value)
			return true;
	return false;
}

// Participation rows a nation joining a war takes: itself and, recursively, its subjects that own
// provinces and do not take part yet.
uint32_t participations_for(sys::state const& s, dcon::war_id w, dcon::nation_id n, uint32_t depth) {
	auto const& con = s.container;
	// A nation that counts 0 here also hides its subjects, since the recursion stops. The depth
	// limit ends the walk should the overlord links ever form a loop, as a chain without repeats
	// cannot be longer than the number of nations.
	if(depth > con.nation_size() || military::find_participation(s, w, n) || con.nation.owned_province_count[n] == 0)
		return 0;
	uint32_t needed = 1;
	// An overlord row has the same index as the subject it belongs to, so its value converts
	// directly to the subject's id. A sender with three subjects, one without provinces and one
	// already in the war, needs 1 + 1 = 2 rows.
	for(auto o : con.overlord_of_ruler(n))
		needed += participations_for(s, w, dcon::nation_id(o.value), depth + 1);
	return needed;
}

} // namespace

// ---- Casus belli fabrication

bool can_fabricate_cb(sys::state const& s, dcon::nation_id source, fabricate_cb_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::cb_type_id const cb = d.cb;
	auto const& con = s.container;
	// The ids index the tables below, so empty ones are turned away first.
	if(!source || !target || !cb || source == target)
		return false;
	// One fabrication runs at a time. The type is what marks it as running: execute_fabricate_cb
	// sets it and cancelling clears it.
	if(con.nation.constructing_cb_type[source])
		return false;
	// A subject may fabricate only against its own overlord.
	auto const overlord = con.overlord.ruler[source];
	if(overlord && overlord != target)
		return false;
	if(con.nation.in_sphere_of[target] == source)
		return false;
	if(player_controlled(s, source) && con.nation.diplomatic_points[source] < s.defines.make_cb_diplomatic_cost)
		return false;
	// These look at the target itself. Its overlord, which can_declare_war considers, plays no
	// part in a fabrication.
	if(military::are_at_war(s, source, target) || military::has_truce_with(s, source, target))
		return false;
	// A type that is always usable needs no fabrication, because can_declare_war accepts it
	// without a held casus belli.
	if((con.cb_type.type_bits[cb] & (cb_flag::always | cb_flag::is_not_constructing_cb)) != 0)
		return false;
	// Only type and target are judged at this stage; the state, tag and secondary nation are
	// chosen later, with the declaration or war goal.
	return military::cb_conditions_satisfied(s, source, target, cb);
}

// Target and type are written together, so that the tests of can_fabricate_cb (on the type) and
// can_cancel_cb_fabrication (on the target) agree. Beyond the assertion on the ids, the rules are
// not checked again here.
void execute_fabricate_cb(sys::state& s, dcon::nation_id source, fabricate_cb_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::cb_type_id const cb = d.cb;
	ENGINE_ASSERT(source && target && cb, "a fabrication needs a sender, a target and a cb type");
	auto& con = s.container;
	con.nation.constructing_cb_target[source] = target;
	con.nation.constructing_cb_type[source] = cb;
	con.nation.diplomatic_points[source] -= s.defines.make_cb_diplomatic_cost;
}

// Nothing changes for the nation at this point; the payload is only wrapped in a record and
// queued.
void post::fabricate_cb(sys::state& s, dcon::nation_id source, dcon::nation_id target, dcon::cb_type_id cb) {
	fabricate_cb_data p;
	p.target = target;
	p.cb = cb;
	add_to_command_queue(s, make_record(command_type::fabricate_cb, source, p));
}

bool can_cancel_cb_fabrication(sys::state const& s, dcon::nation_id source) {
	return source && bool(s.container.nation.constructing_cb_target[source]);
}

// The points paid for the fabrication are not returned. Discovery and progress must be cleared
// here because execute_fabricate_cb leaves them alone, and the next fabrication would otherwise
// inherit them.
void execute_cancel_cb_fabrication(sys::state& s, dcon::nation_id source) {
	ENGINE_ASSERT(source, "cancelling needs a sender");
	auto& con = s.container;
	con.nation.constructing_cb_target[source] = dcon::nation_id{};
	con.nation.constructing_cb_is_discovered.set(source, false);
	con.nation.constructing_cb_progress[source] = 0.0f;
	con.nation.constructing_cb_type[source] = dcon::cb_type_id{};
}

void post::cancel_cb_fabrication(sys::state& s, dcon::nation_id source) {
	add_to_command_queue(s, make_record(command_type::cancel_cb_fabrication, source));
}

// ---- War declaration

bool can_declare_war(sys::state const& s, dcon::nation_id source, declare_war_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::cb_type_id const cb = d.cb;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	auto const& con = s.container;
	if(!source || !target || !cb)
		return false;
	// Alliances, wars and spheres are judged against this nation, but the casus belli against the
	// named target. If B is a subject of C, a declaration on B needs a casus belli against B and
	// is refused to an ally of C.
	auto const real = real_target_of(s, target);
	if(source == target || source == real)
		return false;
	if(con.nation.owned_province_count[target] == 0 || con.nation.owned_province_count[real] == 0)
		return false;
	// A truce is no obstacle here; execute_declare_war makes the sender pay for breaking it.
	if(military::are_allied_in_war(s, source, real) || military::are_at_war(s, source, real) ||
		nations::are_allied(s, source, real))
		return false;
	// The comparison is with the real target, so a subject may name either its overlord or another
	// subject of that overlord.
	auto const overlord = con.overlord.ruler[source];
	if(overlord && overlord != real)
		return false;
	if(con.nation.in_sphere_of[real] == source)
		return false;
	if(player_controlled(s, source) && con.nation.diplomatic_points[source] < s.defines.declarewar_diplomatic_cost)
		return false;
	// A war is declared only with a casus belli the sender holds against the target or one of a type
	// that is always usable.
	if((con.cb_type.type_bits[cb] & cb_flag::always) == 0 && !holds_cb(s, source, target, cb))
		return false;
	// Last comes the test of this particular use of the casus belli, with the state, tag and
	// secondary nation it names.
	return military::cb_instance_conditions_satisfied(s, source, target, cb, state, tag, secondary);
}

void execute_declare_war(sys::state& s, dcon::nation_id source, declare_war_data const& d) {
	dcon::nation_id const target = d.target;
	dcon::cb_type_id const cb = d.cb;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	bool const call_allies = d.call_allies != 0;
	ENGINE_ASSERT(source && target && cb, "a declaration needs a sender, a target and a cb type");
	auto& con = s.container;
	// The war, its two leaders' participations and its first goal need rows: without them the
	// declaration does nothing at all, rather than costing points and casus belli for no war.
	if(con.war_size() >= dcon::detail::war_kind::capacity ||
		con.war_participant_size() + 2 > dcon::detail::war_participant_kind::capacity ||
		!military::has_room_for_wargoal(s, state))
		return;

	con.nation.diplomatic_points[source] -= s.defines.declarewar_diplomatic_cost;
	// Relations fall on the named target, while the truce below is looked up with its overlord if
	// it has one.
	nations::adjust_relationship(s, source, target, s.defines.declarewar_relation_on_accept);

	auto const real = real_target_of(s, target);
	// Breaking a truce costs infamy and prestige and angers every pop in the provinces the sender
	// owns. Militancy is capped at 10: a pop at 9.5 with 2 added ends at 10.
	if(military::has_truce_with(s, source, real)) {
		con.nation.infamy[source] += military::truce_break_cb_infamy(s, cb);
		nations::adjust_prestige(s, source, military::truce_break_cb_prestige(s, cb));
		float const militancy = military::truce_break_cb_militancy(s, cb);
		for(auto p : con.province_ownership_of_nation(source))
			for(auto pop : con.pop_location_of_province(p))
				con.pop.militancy[pop] = std::min(10.0f, con.pop.militancy[pop] + militancy);
	}

	{
		// The casus belli is used up by the declaration. For a type that is always usable there
		// may be no entry, and then the loop changes nothing.
		auto list = con.nation.available_cbs.get(source);
		for(size_t i = list.size(); i-- > 0;) {
			if(list[i].cb_type == cb.value && list[i].target == target.value) {
				// The last entry fills the gap and the list shrinks by one, so order is not kept:
				// using A from A, B, C leaves C, B. The loop must stop afterwards because the
				// list's size was taken before the resize; a duplicate entry therefore survives.
				list[i] = list[list.size() - 1];
				con.nation.available_cbs.resize(source, uint32_t(list.size() - 1));
				break;
			}
		}
	}

	// The target is passed as named in the command, not replaced by its overlord here.
	auto const w = military::create_war(s, source, target, cb, state, tag, secondary);
	if(!w)
		return;
	// The defender's allies are called for every declaration, the attacker's only when the sender
	// asked for it. Both need the war to exist already.
	military::call_defender_allies(s, w);
	if(call_allies)
		military::call_attacker_allies(s, w);
}

void post::declare_war(sys::state& s, dcon::nation_id source, declare_war_data const& d) {
	add_to_command_queue(s, make_record(command_type::declare_war, source, d));
}

// ---- War goals

bool can_add_war_goal(sys::state const& s, dcon::nation_id source, add_war_goal_data const& d) {
	dcon::war_id const w = d.war;
	dcon::nation_id const target = d.target;
	dcon::cb_type_id const cb = d.cb;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	auto const& con = s.container;
	if(!source || !target || !w || !cb || source == target)
		return false;
	if(player_controlled(s, source)) {
		// With this cheat a player's goal needs nothing beyond the id checks above; roles,
		// redundancy, cost and casus belli are all passed over.
		if(s.console_cheats.always_allow_wargoals)
			return true;
		if(con.nation.diplomatic_points[source] < s.defines.addwargoal_diplomatic_cost)
			return false;
	}
	auto const source_role = military::get_role(s, w, source);
	auto const target_role = military::get_role(s, w, target);
	// Both nations must take part in the war, on opposite sides.
	if(source_role == military::war_role::none || target_role == military::war_role::none ||
		source_role == target_role)
		return false;
	if(source_role == military::war_role::defender && military::defender_has_flagged_wargoals(s, w))
		return false;
	if(military::war_goal_is_redundant(s, source, w, target, cb, state, tag, secondary))
		return false;
	uint32_t const bits = con.cb_type.type_bits[cb];
	// A sender without a matching casus belli may still add the goal if its population is
	// jingoistic enough, provided the type is one that can be fabricated.
	if((bits & cb_flag::always) == 0 && !holds_cb(s, source, target, cb)) {
		if((bits & cb_flag::is_not_constructing_cb) != 0)
			return false;
		float requirement = s.defines.wargoal_jingoism_requirement;
		// The modifier scales the requirement in a great war. With a requirement of 0.5 and a
		// modifier of 0.5, a share of 0.25 is enough.
		if(con.war.is_great.get(w))
			requirement *= s.defines.gw_wargoal_jingoism_requirement_mod;
		if(military::jingoism_share(s, source) < requirement)
			return false;
	}
	return military::cb_instance_conditions_satisfied(s, source, target, cb, state, tag, secondary);
}

void execute_add_war_goal(sys::state& s, dcon::nation_id source, add_war_goal_data const& d) {
	dcon::war_id const w = d.war;
	dcon::nation_id const target = d.target;
	dcon::cb_type_id const cb = d.cb;
	dcon::state_definition_id const state = d.state;
	dcon::national_identity_id const tag = d.tag;
	dcon::nation_id const secondary = d.secondary;
	// Unlike the other execute functions here, this one repeats the full check when it runs, so a
	// goal that has become invalid since it was queued is dropped without cost.
	if(!can_add_war_goal(s, source, { .target = target, .state = state, .tag = tag, .secondary = secondary, .war = w,
		.cb = cb }))
		return;
	// Without room for the goal nothing is paid.
	if(!military::has_room_for_wargoal(s, state))
		return;
	auto& con = s.container;
	con.nation.diplomatic_points[source] -= s.defines.addwargoal_diplomatic_cost;
	nations::adjust_relationship(s, source, target, s.defines.addwargoal_relation_on_accept);
	// The infamy is worked out before the goal is added, from the war as it stood without it.
	con.nation.infamy[source] += military::wargoal_infamy(s, w, cb, source, target);
	military::add_wargoal(s, w, source, target, cb, state, tag, secondary);
}

void post::add_war_goal(sys::state& s, dcon::nation_id source, dcon::war_id w, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	add_war_goal_data p;
	p.target = target;
	p.state = state;
	p.tag = tag;
	p.secondary = secondary;
	p.war = w;
	p.cb = cb;
	add_to_command_queue(s, make_record(command_type::add_war_goal, source, p));
}

// ---- Intervention

bool can_intervene_in_war(sys::state const& s, dcon::nation_id source, intervene_in_war_data const& d) {
	dcon::war_id const w = d.war;
	bool const join_attackers = d.side != 0;
	auto const& con = s.container;
	if(!source || !w)
		return false;
	auto const& crisis = s.crisis_state;
	// The two leaders of the crisis are barred here, its other participants by the loop below.
	if(!con.nation.is_great_power.get(source) || source == crisis.primary_attacker || source == crisis.primary_defender)
		return false;
	for(auto const& entry : crisis.participants) {
		// The list is filled from the front, so the first empty entry ends it.
		if(!entry.id)
			break;
		if(entry.id == source)
			return false;
	}
	// Months count as 30 days each, with any fraction of a day dropped: a minimum of 2 opens a war
	// to intervention 60 days after its start.
	int32_t const wait = int32_t(s.defines.min_months_to_intervene * 30.0f);
	if(s.current_date < con.war.start_date[w] + wait)
		return false;
	if(!military::war_sides_compatible(s, source, w, join_attackers))
		return false;
	bool const great = con.war.is_great.get(w);
	// A crisis war is closed to outsiders until it has become a great war.
	if(con.war.is_crisis_war.get(w) && !great)
		return false;
	auto const primary_attacker = con.war.primary_attacker[w];
	auto const primary_defender = con.war.primary_defender[w];
	if(!primary_attacker || !primary_defender) // a war whose leaders left is joined by nobody
		return false;
	// The two sides are treated differently: joining the attackers is blocked by a truce with any
	// defender, joining the defenders only by one with the primary attacker.
	if(join_attackers ? military::has_truce_with_any_defender(s, source, w)
										: military::has_truce_with(s, source, primary_attacker))
		return false;

	// An ordinary war can be joined only on the defending side, and only while the defenders have
	// no war goals. This branch decides the matter itself; the rules after it are for great wars.
	if(!great) {
		if(join_attackers || military::defender_has_wargoals(s, w))
			return false;
		uint8_t const level = nations::get_influence_level(s, source, primary_defender);
		if(level != nations::influence::level_friendly && level != nations::influence::level_in_sphere)
			return false;
		// With a minimum of 25, a score of -25 still allows the intervention and -26 refuses it.
		if(military::primary_warscore(s, w) < -s.defines.min_warscore_to_intervene)
			return false;
		return true;
	}

	// Exhaustion exactly at the limit already refuses.
	if(!(con.nation.war_exhaustion[source] < s.defines.gw_intervene_max_exhaustion))
		return false;
	auto const leader = join_attackers ? primary_attacker : primary_defender;
	auto const relation = con.find_diplomatic_relation(source, leader);
	// Nations without a relation row count as having a relation of 0.
	float const value = relation ? con.diplomatic_relation.value[relation] : 0.0f;
	if(value < s.defines.gw_intervene_min_relations)
		return false;
	// Only the side the sender would fight is examined. One sphere member or ally there is enough
	// to refuse.
	for(auto p : con.war_participant_of_war(w)) {
		if(con.war_participant.is_attacker.get(p) == join_attackers)
			continue;
		auto const enemy = con.war_participant.nation[p];
		if(con.nation.in_sphere_of[enemy] == source || nations::are_allied(s, source, enemy))
			return false;
		// An army already standing in a province owned by a future enemy blocks the intervention.
		// Army control rows share their index with the army, hence the direct conversion.
		for(auto control : con.army_control_of_controller(source)) {
			auto const where = con.army_get_location(dcon::army_id(control.value));
			if(where && con.province_ownership.nation[where] == enemy)
				return false;
		}
	}
	return true;
}

void execute_intervene_in_war(sys::state& s, dcon::nation_id source, intervene_in_war_data const& d) {
	dcon::war_id const w = d.war;
	bool const join_attackers = d.side != 0;
	ENGINE_ASSERT(source && w, "an intervention needs a sender and a war");
	auto& con = s.container;
	// Outside great wars only the defenders can be joined, so the intervention brings a status quo
	// goal against the primary attacker, unless flagged goals exist already or no such type is
	// defined.
	bool const status_quo_goal = !con.war.is_great.get(w) && !military::defender_has_flagged_wargoals(s, w) &&
		bool(s.military_definitions.standard_status_quo);
	// The goal and the participations are made together or not at all.
	uint32_t const joining = participations_for(s, w, source, 0);
	// A count of 0 means the sender already takes part or owns no province. Otherwise its
	// subjects' rows are included: with 3 rows needed and 2 free, nobody joins.
	if(joining == 0 || con.war_participant_size() + joining > dcon::detail::war_participant_kind::capacity)
		return;
	// The goal names no state, so room is asked for with an empty state id.
	if(status_quo_goal && !military::has_room_for_wargoal(s, dcon::state_definition_id{}))
		return;
	if(status_quo_goal)
		military::add_wargoal(s, w, source, con.war.primary_attacker[w], s.military_definitions.standard_status_quo, {}, {},
			{});
	military::add_to_war(s, w, source, join_attackers, false);
}

void post::intervene_in_war(sys::state& s, dcon::nation_id source, dcon::war_id w, bool join_attackers) {
	intervene_in_war_data p;
	p.war = w;
	// Any non-zero side means the attackers when the payload is read back.
	p.side = join_attackers ? 1 : 0;
	add_to_command_queue(s, make_record(command_type::intervene_in_war, source, p));
}

} // namespace command
