// on_actions.txt: the lists of events that may fire when something happens, with their weights.
#include <string>
#include <type_traits>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/scripted/events.hpp"

namespace parsers {

namespace {

using trigger::slot_contents;
using nations::national_definitions;

constexpr auto no_event_row = make_report("no more events of this kind can be created; event ", report::name,
	" is left without one (", report::file, ", line ", report::line, ")\n");

// An on-action list has no keys of its own: every line is chance = event number.
struct on_action_list { };

template<typename entry>
inline constexpr bool is_provincial = std::is_same_v<entry, sys::fixed_province_event>;

// The event row of a number in the list's registry; a number met first here gets a row and the
// slots in which the list fires it. 0 when the kind is full.
uint16_t on_action_event(bool provincial, int32_t number, slot_contents main, slot_contents this_slot, slot_contents from,
	error_handler& err, int32_t line, scenario_building_context& context) {
	auto& registry = provincial ? context.map_of_provincial_events : context.map_of_national_events;
	auto* entry = registry.find(number);
	if(entry && entry->id != 0)
		return entry->id;
	auto& c = context.state.container;
	uint16_t const id = provincial ? c.create_provincial_event().value : c.create_national_event().value;
	if(id == 0) {
		err.error(no_event_row, std::to_string(number), line);
		return 0;
	}
	if(!entry)
		entry = registry.try_emplace(number, pending_event{}).first;
	entry->id = id;
	entry->main_slot = main;
	entry->this_slot = this_slot;
	entry->from_slot = from;
	entry->free_only = false;
	return id;
}

// One line of a list: the key is the chance (its low 16 bits), the value the event number.
template<auto list, slot_contents main, slot_contents this_slot, slot_contents from>
void add_on_action_event(on_action_list&, std::string_view key, association_type, int32_t number, error_handler& err, int32_t line,
	scenario_building_context& context) {
	auto& entries = context.state.national_definitions.*list;
	using entry = typename std::remove_reference_t<decltype(entries)>::value_type;
	auto const chance = uint16_t(parse_int(key, line, err));
	auto const id = on_action_event(is_provincial<entry>, number, main, this_slot, from, err, line, context);
	if(id == 0)
		return;
	entry e{};
	e.chance = chance;
	e.id = decltype(e.id)(id);
	entries.push_back(e);
}

template<auto list, slot_contents main, slot_contents this_slot, slot_contents from>
inline constexpr auto list_block = make_block<on_action_list, scenario_building_context>(
	any_value<&add_on_action_event<list, main, this_slot, from>>());

template<auto list, slot_contents main, slot_contents this_slot, slot_contents from>
void parse_on_action_list(scenario_building_context& context, token_generator& gen, error_handler& err, int32_t) {
	(void)parse_block(list_block<list, main, this_slot, from>, gen, err, context);
}

constexpr auto n = slot_contents::nation;
constexpr auto p = slot_contents::province;
constexpr auto s = slot_contents::state;
constexpr auto e = slot_contents::empty;

template<auto list, slot_contents main, slot_contents this_slot, slot_contents from>
constexpr auto on_action(std::string_view key) {
	return group_reader<&parse_on_action_list<list, main, this_slot, from>>(key);
}

using nd = national_definitions;
inline constexpr auto on_actions_file = make_block<no_result, scenario_building_context>(
	on_action<&nd::on_yearly_pulse, n, n, e>("on_yearly_pulse"),
	on_action<&nd::on_quarterly_pulse, n, n, e>("on_quarterly_pulse"),
	// A provincial event runs with its province as `this` too, wherever it is fired from: an event
	// first named here is compiled so, or the events it schedules would record the province as a
	// nation.
	on_action<&nd::on_battle_won, p, p, n>("on_battle_won"),
	on_action<&nd::on_battle_lost, p, p, n>("on_battle_lost"),
	on_action<&nd::on_surrender, n, n, n>("on_surrender"),
	on_action<&nd::on_new_great_nation, n, n, e>("on_new_great_nation"),
	on_action<&nd::on_lost_great_nation, n, n, e>("on_lost_great_nation"),
	on_action<&nd::on_election_tick, n, n, e>("on_election_tick"),
	on_action<&nd::on_colony_to_state, s, n, e>("on_colony_to_state"),
	on_action<&nd::on_state_conquest, s, n, e>("on_state_conquest"),
	on_action<&nd::on_colony_to_state_free_slaves, s, n, e>("on_colony_to_state_free_slaves"),
	on_action<&nd::on_debtor_default, n, n, n>("on_debtor_default"),
	on_action<&nd::on_debtor_default_small, n, n, n>("on_debtor_default_small"),
	on_action<&nd::on_debtor_default_second, n, n, n>("on_debtor_default_second"),
	on_action<&nd::on_civilize, n, n, e>("on_civilize"),
	on_action<&nd::on_my_factories_nationalized, n, n, n>("on_my_factories_nationalized"),
	on_action<&nd::on_crisis_declare_interest, n, n, e>("on_crisis_declare_interest"),
	on_action<&nd::on_election_started, n, n, e>("on_election_started"),
	on_action<&nd::on_election_finished, n, n, e>("on_election_finished"));

// The lists of national events other than the election tick.
inline constexpr std::vector<sys::fixed_event> nd::*national_lists[] = {&nd::on_yearly_pulse, &nd::on_quarterly_pulse,
	&nd::on_surrender, &nd::on_new_great_nation, &nd::on_lost_great_nation, &nd::on_colony_to_state, &nd::on_state_conquest,
	&nd::on_colony_to_state_free_slaves, &nd::on_debtor_default, &nd::on_debtor_default_small, &nd::on_debtor_default_second,
	&nd::on_civilize, &nd::on_my_factories_nationalized, &nd::on_crisis_declare_interest, &nd::on_election_started,
	&nd::on_election_finished};

} // namespace

void parse_on_actions_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(on_actions_file, gen, err, context);
}

void set_on_action_conditions(sys::state& st, dcon::national_event_id id, dcon::trigger_key condition, dcon::issue_id issue_group) {
	auto& d = st.national_definitions;
	for(auto list : national_lists) {
		for(auto& entry : d.*list) {
			if(entry.id == id)
				entry.condition = condition;
		}
	}
	for(auto& entry : d.on_election_tick) {
		if(entry.id == id) {
			entry.condition = condition;
			entry.issue_group = issue_group;
		}
	}
}

void set_on_action_conditions(sys::state& st, dcon::provincial_event_id id, dcon::trigger_key condition) {
	for(auto list : {&nd::on_battle_won, &nd::on_battle_lost}) {
		for(auto& entry : st.national_definitions.*list) {
			if(entry.id == id)
				entry.condition = condition;
		}
	}
}

} // namespace parsers
