// The sub-parsers of the block-valued effect keys, built on the one block frame.
#include "script/effect/arguments.hpp"

#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/keyword_table.hpp"

namespace parsers {

namespace {

using effect::keywords::names;

// Splits the type of a pointer to member into the record and the field's type, so look_up needs
// just the pointer: &ideology_effect::value gives ideology_effect and dcon::ideology_id. The
// primary template has no body, so any other kind of argument fails to compile.
template<typename>
struct member_of;
template<typename C, typename M>
struct member_of<M C::*> {
	using record = C;
	using type = M;
};

// A name looked up in a map of the building context: the id stored in the field, or one report.
template<auto field, names map, auto const& form>
void look_up(typename member_of<decltype(field)>::record& r, std::string_view name, error_handler& err, int32_t line,
	effect_ctx& context) {
	using id_type = typename member_of<decltype(field)>::type;
	// The condition tests whether something was found, not the number itself, so a found number 0
	// still counts as a hit.
	if(auto const v = effect::keywords::resolve_name(map, name, context.outer)) {
		// The resolved number is converted explicitly to the id's own base type first, which lets
		// one template serve id types of different widths.
		r.*field = id_type(typename id_type::value_base_t(*v));
		return;
	}
	// The field keeps its default here, an id that names nothing, so a key's handler must expect a
	// none id even when the key was written in the block.
	err.error(form, name, line);
}

constexpr auto invalid_ideology = make_report("Invalid ideology ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_issue_option = make_report("Invalid issue option ", report::name, " (", report::file, " line ", report::line,
	")\n");
constexpr auto invalid_cb_type = make_report("Invalid cb type ", report::name, " (", report::file, " line ", report::line, ")\n");
// Used for timed_modifier_block alone; each map of names is paired with its form where the block
// table is written, so a new look_up entry must name both and keep them matching.
constexpr auto invalid_modifier = make_report("Invalid modifier ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_leader_trait = make_report("Invalid leader trait ", report::name, " (", report::file, " line ", report::line,
	")\n");
constexpr auto invalid_unit_type = make_report("Invalid unit type ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_culture = make_report("Invalid culture ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_religion = make_report("Invalid religion ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_rebel_type = make_report("Invalid rebel type ", report::name, " (", report::file, " line ", report::line, ")\n");
// This form and the two wargoal forms below have no name piece, which is why their callers pass an
// empty text for the name.
constexpr auto invalid_loyalty_province = make_report("party_loyalty given an invalid province id (", report::file, ", line ",
	report::line, ")\n");
constexpr auto invalid_goal_tag = make_report("wargoal given an invalid tag (", report::file, ", line ", report::line, ")\n");
constexpr auto invalid_goal_province = make_report("wargoal given an invalid province id (", report::file, ", line ", report::line,
	")\n");

// A handler of its own, since look_up takes a name and this key holds a number. After a report
// province_id stays none, which the record also uses for a block without the key: the province in
// scope.
void set_loyalty_province(party_loyalty_effect& r, int32_t number, error_handler& err, int32_t line, effect_ctx& context) {
	if(auto const p = effect::keywords::province_of_number(number, context.outer)) {
		r.province_id = dcon::province_id(*p);
		return;
	}
	err.error(invalid_loyalty_province, "", line);
}
// There is no branch for an unknown name, unlike look_up: a variable is made on its first use, so
// reading this key can add one to the outer building context. The error handler and line go along
// to that call.
void set_variable_which(variable_effect& r, std::string_view name, error_handler& err, int32_t line, effect_ctx& context) {
	r.which = context.outer.get_national_variable(std::string(name), err, line);
}

// The goal groups of the war block read through the shared goal table, whose handlers are
// static members of their context.
struct war_goal_reader {
	// A reference, so a reader must not outlive the effect context it was made from; read_war_goal
	// keeps it on the stack for one goal.
	effect_ctx& context;

	// The two scope words are tried before the tags, so they are not looked up as tags. One call
	// sets one of tag_is_this, tag_is_from or tag; an unknown tag is reported and sets none of
	// them.
	static void effect_war_goal_country(war_effect_goal& g, std::string_view v, error_handler& err, int32_t line, war_goal_reader& r) {
		if(is_fixed_token_ci(v, "this")) {
			g.tag_is_this = true;
		} else if(is_fixed_token_ci(v, "from")) {
			g.tag_is_from = true;
		} else if(auto const t = effect::keywords::resolve_name(names::tags, v, r.context.outer)) {
			g.tag = dcon::national_identity_id(*t);
		} else {
			err.error(invalid_goal_tag, "", line);
		}
	}
	// test_end_war and call_allies_cb are flags of the goal rather than cb types, so they are
	// tested before the name goes to the cb type map. With either of them casus_belli is not
	// touched.
	static void effect_war_goal_casus_belli(war_effect_goal& g, std::string_view v, error_handler& err, int32_t line,
		war_goal_reader& r) {
		if(is_fixed_token_ci(v, "test_end_war")) {
			g.test_end_war = true;
		} else if(is_fixed_token_ci(v, "call_allies_cb")) {
			g.call_allies_cb = true;
		} else if(auto const c = effect::keywords::resolve_name(names::cb_types, v, r.context.outer)) {
			g.casus_belli = dcon::cb_type_id(*c);
		} else {
			// Shares its form with the look_up entries for cb types, and that form prints the
			// name, so v is passed here where the other two handlers pass an empty text.
			err.error(invalid_cb_type, v, line);
		}
	}
	// An unknown province number is reported and leaves state_province as it was.
	static void effect_war_goal_province(war_effect_goal& g, int32_t n, error_handler& err, int32_t line, war_goal_reader& r) {
		if(auto const p = effect::keywords::province_of_number(n, r.context.outer))
			g.state_province = dcon::province_id(*p);
		else
			err.error(invalid_goal_province, "", line);
	}
};

// Fits group_field, which wants a function from the generator, error handler and effect context to
// the field's value. The reader takes the context's place in the shared goal parser, so that the
// parser finds the three handlers above.
war_effect_goal read_war_goal(token_generator& gen, error_handler& err, effect_ctx& context) {
	war_goal_reader r{context};
	return parse_war_effect_goal(gen, err, r);
}

using E = effect_ctx;

// Keys left out keep the record's defaults, so a war block without call_ally has it true. The
// target stays text, as the key's handler decides what it means.
inline constexpr auto war_block = make_block<war_effect, E>(field<&war_effect::call_ally>("call_ally"),
	field<&war_effect::target>("target"), group_field<&read_war_goal, &war_effect::attacker_goal>("attacker_goal"),
	group_field<&read_war_goal, &war_effect::defender_goal>("defender_goal"));
// Here value is the ideology's name and factor the number; in upper_house_block below, value is
// the number and ideology the name.
inline constexpr auto ideology_block = make_block<ideology_effect, E>(field<&ideology_effect::factor>("factor"),
	value<&look_up<&ideology_effect::value, names::ideologies, invalid_ideology>>("value"));
// Three spellings fill who and two fill value: { with = FRA relation = -50 } gives who "FRA" and
// value -50, just as who and value would. A block that uses two spellings of one field keeps the
// one stored last.
inline constexpr auto relation_block = make_block<relation_effect, E>(field<&relation_effect::who>("who"),
	field<&relation_effect::who>("with"), field<&relation_effect::who>("tag"), field<&relation_effect::value>("value"),
	field<&relation_effect::value>("relation"));
inline constexpr auto sub_unit_block = make_block<sub_unit_effect, E>(field<&sub_unit_effect::value>("value"),
	value<&look_up<&sub_unit_effect::type, names::unit_types, invalid_unit_type>>("type"));
inline constexpr auto casus_belli_block = make_block<casus_belli_effect, E>(
	value<&look_up<&casus_belli_effect::type, names::cb_types, invalid_cb_type>>("type"), field<&casus_belli_effect::target>("target"),
	field<&casus_belli_effect::months>("months"));
inline constexpr auto remove_casus_belli_block = make_block<remove_casus_belli_effect, E>(
	value<&look_up<&remove_casus_belli_effect::type, names::cb_types, invalid_cb_type>>("type"),
	field<&remove_casus_belli_effect::target>("target"));
inline constexpr auto add_war_goal_block = make_block<add_war_goal_effect, E>(
	value<&look_up<&add_war_goal_effect::casus_belli, names::cb_types, invalid_cb_type>>("casus_belli"));
inline constexpr auto diplomatic_influence_block = make_block<diplomatic_influence_effect, E>(
	field<&diplomatic_influence_effect::who>("who"), field<&diplomatic_influence_effect::value>("value"));
// Both traits are looked up in the same map with the same form, so a report tells the name and
// line but not which of the two keys held it.
inline constexpr auto define_leader_block = make_block<define_leader_effect, E>(field<&define_leader_effect::name>("name"),
	value<&look_up<&define_leader_effect::background, names::leader_traits, invalid_leader_trait>>("background"),
	value<&look_up<&define_leader_effect::personality, names::leader_traits, invalid_leader_trait>>("personality"));
inline constexpr auto upper_house_block = make_block<upper_house_effect, E>(field<&upper_house_effect::value>("value"),
	value<&look_up<&upper_house_effect::ideology, names::ideologies, invalid_ideology>>("ideology"));
inline constexpr auto dominant_issue_block = make_block<dominant_issue_effect, E>(field<&dominant_issue_effect::factor>("factor"),
	value<&look_up<&dominant_issue_effect::value, names::issue_options, invalid_issue_option>>("value"));
// Both options go through the same look-up, and each is stored or reported by itself: a bad from
// still leaves a good to in the record.
inline constexpr auto move_issue_percentage_block = make_block<move_issue_percentage_effect, E>(
	field<&move_issue_percentage_effect::value>("value"),
	value<&look_up<&move_issue_percentage_effect::from, names::issue_options, invalid_issue_option>>("from"),
	value<&look_up<&move_issue_percentage_effect::to, names::issue_options, invalid_issue_option>>("to"));
inline constexpr auto party_loyalty_block = make_block<party_loyalty_effect, E>(
	field<&party_loyalty_effect::loyalty_value>("loyalty_value"), value<&set_loyalty_province>("province_id"),
	value<&look_up<&party_loyalty_effect::ideology, names::ideologies, invalid_ideology>>("ideology"));
// One record for every scaled form: factor and value fill the same number, while unemployment,
// ideology and issue have fields of their own. Nothing here demands exactly one of the three; the
// key's handler picks by what is set.
inline constexpr auto scaled_block = make_block<scaled_effect, E>(field<&scaled_effect::factor>("factor"),
	field<&scaled_effect::factor>("value"), field<&scaled_effect::unemployment>("unemployment"),
	value<&look_up<&scaled_effect::ideology, names::ideologies, invalid_ideology>>("ideology"),
	value<&look_up<&scaled_effect::issue, names::issue_options, invalid_issue_option>>("issue"));
// Each of the four names is optional, and one left out stays a none id.
inline constexpr auto trigger_revolt_block = make_block<trigger_revolt_effect, E>(
	value<&look_up<&trigger_revolt_effect::culture, names::cultures, invalid_culture>>("culture"),
	value<&look_up<&trigger_revolt_effect::religion, names::religions, invalid_religion>>("religion"),
	value<&look_up<&trigger_revolt_effect::ideology, names::ideologies, invalid_ideology>>("ideology"),
	value<&look_up<&trigger_revolt_effect::type, names::rebel_types, invalid_rebel_type>>("type"));
inline constexpr auto variable_block = make_block<variable_effect, E>(field<&variable_effect::value>("value"),
	value<&set_variable_which>("which"));
// The record's days start at -1, so a block without days can be told from one with days = 0. The
// id goes through a resolver because the event may be referred to before its row exists.
inline constexpr auto country_event_block = make_block<country_event_effect, E>(field<&country_event_effect::days>("days"),
	value<&resolve_country_event_id>("id"));
inline constexpr auto province_event_block = make_block<province_event_effect, E>(field<&province_event_effect::days>("days"),
	value<&resolve_province_event_id>("id"));
inline constexpr auto timed_modifier_block = make_block<timed_modifier_effect, E>(
	value<&look_up<&timed_modifier_effect::name, names::modifiers, invalid_modifier>>("name"),
	field<&timed_modifier_effect::duration>("duration"));
inline constexpr auto build_in_capital_block = make_block<build_in_capital_effect, E>(
	field<&build_in_capital_effect::limit_to_world_greatest_level>("limit_to_world_greatest_level"),
	field<&build_in_capital_effect::in_whole_capital_state>("in_whole_capital_state"));

} // namespace

// This and the functions below are the way in from other files, since the block tables have
// internal linkage. Each returns its record by value, with defaults for absent keys and for names
// that were reported.
war_effect parse_war_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(war_block, gen, err, c);
}
ideology_effect parse_ideology_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(ideology_block, gen, err, c);
}
relation_effect parse_relation_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(relation_block, gen, err, c);
}
sub_unit_effect parse_sub_unit_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(sub_unit_block, gen, err, c);
}
casus_belli_effect parse_casus_belli_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(casus_belli_block, gen, err, c);
}
remove_casus_belli_effect parse_remove_casus_belli_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(remove_casus_belli_block, gen, err, c);
}
add_war_goal_effect parse_add_war_goal_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(add_war_goal_block, gen, err, c);
}
diplomatic_influence_effect parse_diplomatic_influence_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(diplomatic_influence_block, gen, err, c);
}
define_leader_effect parse_define_leader_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(define_leader_block, gen, err, c);
}
upper_house_effect parse_upper_house_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(upper_house_block, gen, err, c);
}
dominant_issue_effect parse_dominant_issue_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(dominant_issue_block, gen, err, c);
}
move_issue_percentage_effect parse_move_issue_percentage_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(move_issue_percentage_block, gen, err, c);
}
party_loyalty_effect parse_party_loyalty_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(party_loyalty_block, gen, err, c);
}
scaled_effect parse_scaled_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(scaled_block, gen, err, c);
}
trigger_revolt_effect parse_trigger_revolt_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(trigger_revolt_block, gen, err, c);
}
// Not a pure read: the which key may make a national variable in the outer context, even if the
// caller then drops the record.
variable_effect parse_variable_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(variable_block, gen, err, c);
}
// Like the variable block, this can change the building context, as the first reference to an
// event number makes its row. The same holds for the province events below.
country_event_effect parse_country_event_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(country_event_block, gen, err, c);
}
province_event_effect parse_province_event_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(province_event_block, gen, err, c);
}
timed_modifier_effect parse_timed_modifier_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(timed_modifier_block, gen, err, c);
}
build_in_capital_effect parse_build_in_capital_effect(token_generator& gen, error_handler& err, E& c) {
	return parse_block(build_in_capital_block, gen, err, c);
}

} // namespace parsers
