// cb_types.txt: casus belli types by name (a repeated name reuses its row), the three the rules look
// for by name, and the file's peace_order list (first pass); each type's flags, numbers, conditions
// and effects (second pass).
#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/politics/politics_support.hpp"
#include "scenario/scripted/script_blocks.hpp"

namespace parsers {
namespace {

struct individual_cb_context {
	scenario_building_context& outer_context;
	dcon::cb_type_id id;
};

void make_cb_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line);
// The top-level peace_order block: a list of words, accepted and unused.
void parse_peace_order(token_generator& gen, error_handler& err, scenario_building_context& context);

// Exists so that the words of the list have a handler and raise no error as unexpected input.
void drop_word(scenario_building_context&, std::string_view) { }

inline constexpr auto peace_order_block = make_block<no_result, scenario_building_context>(free_value<&drop_word>());

// The named group catches "peace_order" before the general handler, which would otherwise create a
// casus belli type of that name.
inline constexpr auto cb_types_file_block = make_block<no_result, scenario_building_context>(
	group<&parse_peace_order>("peace_order"), any_group<&make_cb_type>());

// ---- second pass ----

namespace cb_flag = military::cb_flag;

// Tells the column entries of the table below where their values go: they write into the cb_type
// container at the id held in the context.
auto& cb_rows(individual_cb_context& c) {
	return c.outer_context.state.container.cb_type;
}

// Flags that also make the type the one the rules use for that purpose.
template<uint32_t bit, auto member>
void set_defining_flag(individual_cb_context& c, bool yes) {
	// A "no" changes nothing, neither the bit nor the type recorded for this purpose.
	if(!yes)
		return;
	// The definitions hold a single id per purpose, so when several types say yes, the last one
	// read is the one recorded.
	cb_rows(c).type_bits[c.id] |= bit;
	c.outer_context.state.military_definitions.*member = c.id;
}
void set_war_name(individual_cb_context& c, std::string_view v) {
	read_cb_war_name(c.outer_context, c.id, v);
}
// Transferring provinces, usable in crises and not over every allowed state: the crisis cb.
void record_crisis_liberate(individual_cb_context& c) {
	// Only these three bits are compared: the first must be set and the other two clear, while
	// further bits such as po_annex do not matter. A type with po_transfer_provinces = yes and no
	// "crisis" key qualifies, and crisis = no rules it out. The test runs when the block closes,
	// because the keys may come in any order. The last type that qualifies is kept.
	uint32_t const looked_at = cb_flag::po_transfer_provinces | cb_flag::not_in_crisis | cb_flag::all_allowed_states;
	if((cb_rows(c).type_bits[c.id] & looked_at) == cb_flag::po_transfer_provinces)
		c.outer_context.state.military_definitions.crisis_liberate = c.id;
}

using ck = dcon::detail::cb_type_kind;
using md = military::military_definitions;
// The readers differ in the slots a script starts with. State conditions have a state in the first
// slot and nations in the other two, and they serve the three keys that select states or substate
// regions. The other conditions and the effects start with nations throughout.
constexpr auto nation_condition = &read_condition<slot::nation, slot::nation, slot::nation, individual_cb_context>;
constexpr auto state_condition = &read_condition<slot::state, slot::nation, slot::nation, individual_cb_context>;
constexpr auto nation_effect = &read_effect<slot::nation, slot::nation, slot::nation, individual_cb_context>;

// Flag keys set their bit on yes and never clear it; crisis and constructing_cb name the opposite:
// anything but yes sets the bit.
inline constexpr auto cb_type_block = make_block<no_result, individual_cb_context>(
	group_column<nation_condition, &cb_rows, &ck::can_use>("can_use"),
	group_column<state_condition, &cb_rows, &ck::allowed_states>("allowed_states"),
	group_column<nation_condition, &cb_rows, &ck::allowed_countries>("allowed_countries"),
	group_column<state_condition, &cb_rows, &ck::allowed_substate_regions>("allowed_substate_regions"),
	group_column<state_condition, &cb_rows, &ck::allowed_states_in_crisis>("allowed_states_in_crisis"),
	group_column<nation_effect, &cb_rows, &ck::on_add>("on_add"),
	group_column<nation_effect, &cb_rows, &ck::on_po_accepted>("on_po_accepted"),
	ignore_group("is_valid"),
	column<&cb_rows, &ck::months, &parse_int>("months"),
	column<&cb_rows, &ck::truce_months, &parse_int>("truce_months"),
	column<&cb_rows, &ck::sprite_index, &parse_int>("sprite_index"),
	value<&set_war_name>("war_name"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::not_in_crisis, &negated<>>("crisis"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::is_not_constructing_cb, &negated<>>("constructing_cb"),
	ignore_value("mutual"),
	value<&set_defining_flag<cb_flag::is_civil_war, &md::standard_civil_war>>("is_civil_war"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::always>("always"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::is_triggered_only>("is_triggered_only"),
	value<&set_defining_flag<cb_flag::great_war_obligatory, &md::standard_great_war>>("great_war_obligatory"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::all_allowed_states>("all_allowed_states"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_clear_union_sphere>("po_clear_union_sphere"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_gunboat>("po_gunboat"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_annex>("po_annex"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_demand_state>("po_demand_state"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_add_to_sphere>("po_add_to_sphere"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_disarmament>("po_disarmament"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_reparations>("po_reparations"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_transfer_provinces>("po_transfer_provinces"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_remove_prestige>("po_remove_prestige"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_make_puppet>("po_make_puppet"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_release_puppet>("po_release_puppet"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_status_quo>("po_status_quo"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_install_communist_gov_type>("po_install_communist_gov_type"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_uninstall_communist_gov_type>("po_uninstall_communist_gov_type"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_remove_cores>("po_remove_cores"),
	value<&set_defining_flag<cb_flag::po_colony, &md::crisis_colony>>("po_colony"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_destroy_forts>("po_destroy_forts"),
	column_flag<&cb_rows, &ck::type_bits, cb_flag::po_destroy_naval_bases>("po_destroy_naval_bases"),
	column<&cb_rows, &ck::badboy_factor>("badboy_factor"),
	column<&cb_rows, &ck::prestige_factor>("prestige_factor"),
	column<&cb_rows, &ck::peace_cost_factor>("peace_cost_factor"),
	column<&cb_rows, &ck::penalty_factor>("penalty_factor"),
	column<&cb_rows, &ck::break_truce_prestige_factor>("break_truce_prestige_factor"),
	column<&cb_rows, &ck::break_truce_infamy_factor>("break_truce_infamy_factor"),
	column<&cb_rows, &ck::break_truce_militancy_factor>("break_truce_militancy_factor"),
	column<&cb_rows, &ck::good_relation_prestige_factor>("good_relation_prestige_factor"),
	column<&cb_rows, &ck::good_relation_infamy_factor>("good_relation_infamy_factor"),
	column<&cb_rows, &ck::good_relation_militancy_factor>("good_relation_militancy_factor"),
	column<&cb_rows, &ck::construction_speed>("construction_speed"),
	column<&cb_rows, &ck::tws_battle_factor>("tws_battle_factor"),
	finish<&record_crisis_liberate>());

// Second pass: one cb type block (flags, numbers, conditions, effects).
void parse_cb_type(token_generator& gen, error_handler& err, individual_cb_context& context) {
	(void)parse_block(cb_type_block, gen, err, context);
}

} // namespace

// Expects the generator that make_cb_type kept for this id, standing just inside the type's block.
// The row and its defaults already exist, so only what the block contains is written.
void read_pending_cb_type(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::cb_type_id id) {
	individual_cb_context c{context, id};
	parse_cb_type(gen, err, c);
}

namespace {

void make_cb_type(scenario_building_context& context, std::string_view name, token_generator& gen, error_handler& err,
	int32_t line) {
	auto& state = context.state;
	auto& container = state.container;
	dcon::cb_type_id id;
	// A second block of the same name replaces the kept block: the second pass reads the later one.
	if(auto* existing = context.map_of_cb_types.find(name)) {
		// The generator is copied while it stands behind the opening brace. It reads from the
		// file's text, so that text must stay in memory until the second pass. The id remains the
		// same for a repeated name, so whatever already refers to the type stays valid.
		existing->generator = gen;
		id = existing->id;
	} else {
		// Tested before the row is created, so a refused type has neither a row nor a map entry.
		// Its block is skipped to let the file go on with the next one.
		if(!has_room_for(err, container.cb_type_size(), container.cb_type.capacity, "casus belli types", name, line)) {
			gen.discard_group();
			return;
		}
		id = container.create_cb_type();
		context.map_of_cb_types.insert_or_assign(name, pending_content<dcon::cb_type_id>{gen, id});
	}
	container.cb_type.name[id] = state.add_key_win1252(name);
	// The text keys are built from the type's name: "status_quo" gives "status_quo_desc",
	// "status_quo_setup" and "status_quo_short". The last is the shortest description.
	container.cb_type.short_desc[id] = state.add_key_win1252_string(joined(name, "_desc"));
	container.cb_type.long_desc[id] = state.add_key_win1252_string(joined(name, "_setup"));
	container.cb_type.shortest_desc[id] = state.add_key_win1252_string(joined(name, "_short"));
	// The default has to be set in this pass: the second one writes the column only when the block
	// has a construction_speed, and would otherwise leave no usable value.
	container.cb_type.construction_speed[id] = 1.0f;
	auto& md = state.military_definitions;
	// These three are recognised by name, ignoring case, and not by a flag in their block. They
	// are therefore known as soon as the first pass is done.
	if(equals_lower_ci(name, "uninstall_communist_gov_cb"))
		md.uninstall_communist_gov = id;
	else if(equals_lower_ci(name, "liberate_country"))
		md.liberate = id;
	else if(equals_lower_ci(name, "status_quo"))
		md.standard_status_quo = id;
	// The flag keys of the second pass only ever add bits, so they need an empty start.
	container.cb_type.type_bits[id] = 0;
	// Only the caller's generator moves past the block here. The kept copy still stands at its
	// beginning.
	gen.discard_group();
}

void parse_peace_order(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_block(peace_order_block, gen, err, context);
}

} // namespace

void read_cb_war_name(scenario_building_context& context, dcon::cb_type_id id, std::string_view value) {
	// The value is only the ending of the text key: "conquest" becomes "normal_conquest".
	context.state.container.cb_type.war_name[id] = context.state.add_key_win1252_string(joined("normal_", value));
}

// First pass only: afterwards the names, ids and text keys exist, while conditions, effects and
// numbers wait for read_pending_cb_type. Scripts read in between can already refer to a type by
// name, even one defined further down in the file.
void parse_cb_types_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	parse_file(cb_types_file_block, gen, err, context);
}

} // namespace parsers
