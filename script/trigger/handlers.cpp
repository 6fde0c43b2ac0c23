// The handlers of the condition keywords that do not fit a row of the keyword table.
#include "script/trigger/handlers.hpp"
#include <optional>

#include <string>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/keyword_table.hpp"
#include "script/trigger/keywords.hpp"

namespace parsers {

namespace {

using trigger::slot_contents;
namespace kw = trigger::keywords;
namespace tc = trigger::codes;

// The handlers below write the code word first and its payload words after it. The order of the
// append calls is the layout that the evaluation reads back, so it cannot be changed here alone.
void append(trigger_building_context& c, uint16_t word) {
	c.compiled_trigger.push_back(word);
}
// A float does not fit one 16-bit word, so it is spread over the payload by the helper instead of
// being pushed directly.
void append_float(trigger_building_context& c, float f) {
	add_float_to_payload(c.compiled_trigger, f);
}
// Keeps a condition in the trigger that cannot hold, where leaving it out would let the remaining
// conditions decide alone.
void append_placeholder(trigger_building_context& c) {
	c.compiled_trigger.push_back(trigger::never_true_placeholder);
}

// ---- keys that name a game object ----

enum class named_value : uint8_t { yes_no, number, number_div_100, issue_option, reform_option };
// One row of the lookup by key: the map that may hold the key, the code for each kind of main
// slot, how the value text is read, and the messages for a failure. A slot kind left out of codes
// gives a negative code, which is reported with scope_message.
struct named_kind {
	kw::names map;
	kw::by_kind codes;
	named_value value;
	std::string_view scope_message;
	// Needed just for the issue_option and reform_option rows, whose value is itself a name that
	// may be unknown.
	std::string_view option_message = {};
};
// In the order the key is looked up: the first map that holds it decides.
inline constexpr named_kind named_kinds[] = {
	{kw::names::technologies, {.province = tc::invention_technology_province, .pop = tc::invention_technology_pop, .nation = tc::invention_technology_nation}, named_value::yes_no,
		"named technology trigger used in an invalid context ("},
	{kw::names::inventions, {.province = tc::invention_invention_province, .pop = tc::invention_invention_pop, .nation = tc::invention_invention_nation}, named_value::yes_no,
		"named invention trigger used in an invalid context ("},
	{kw::names::ideologies, {.province = tc::variable_ideology_name_province, .state = tc::variable_ideology_name_state, .pop = tc::variable_ideology_name_pop, .nation = tc::variable_ideology_name_nation}, named_value::number,
		"named ideology trigger used in an invalid context ("},
	{kw::names::pop_types, {.province = tc::variable_pop_type_name_province, .state = tc::variable_pop_type_name_state, .pop = tc::variable_pop_type_name_pop, .nation = tc::variable_pop_type_name_nation}, named_value::number,
		"named pop type trigger used in an invalid context ("},
	{kw::names::commodities, {.nation = tc::variable_good_name}, named_value::number, "named commodity trigger used in an invalid context ("},
	{kw::names::issue_options, {.province = tc::variable_issue_name_province, .state = tc::variable_issue_name_state, .pop = tc::variable_issue_name_pop, .nation = tc::variable_issue_name_nation}, named_value::number_div_100,
		"named issue option trigger used in an invalid context ("},
	{kw::names::issues, {.province = tc::variable_issue_group_name_province, .state = tc::variable_issue_group_name_state, .pop = tc::variable_issue_group_name_pop, .nation = tc::variable_issue_group_name_nation}, named_value::issue_option,
		"named issue trigger used in an invalid context (", "named issue trigger used with an invalid option name ("},
	{kw::names::reforms, {.province = tc::variable_reform_group_name_province, .state = tc::variable_reform_group_name_state, .pop = tc::variable_reform_group_name_pop, .nation = tc::variable_reform_group_name_nation}, named_value::reform_option,
		"named reform trigger used in an invalid context (", "named reform trigger used with an invalid option name ("},
};

// Reported when none of the maps in named_kinds holds the key.
constexpr auto unknown_key = make_report("unknown key: ", report::name, " found in trigger(", report::file, ", line ", report::line,
	")\n");

// ---- keys with a who and a value ----

struct who_value_key {
	// A single code is enough for a tag, since the main slot has to be a nation for the whole
	// family. The other two sets are chosen by what the `this` or `from` slot holds, not by the
	// main slot.
	uint16_t tag_code;
	kw::by_kind this_codes;
	kw::by_kind from_codes;
	bool scope_messages; // the wrong-scope message naming the main slot, else the plain messages below
	std::string_view context_message;
	std::string_view this_message;
	std::string_view from_message;
	std::string_view invalid_tag;
};
// `this` may be a province, pop or nation, but `from` just a province or nation; a pop in `from`
// ends in from_message.
inline constexpr who_value_key relation_key{tc::relation_tag_nation, {.province = tc::relation_this_province, .pop = tc::relation_this_pop, .nation = tc::relation_this_nation}, {.province = tc::relation_from_province, .nation = tc::relation_from_nation}, false,
	"relation trigger used in an invalid context (", "relation = this trigger used in an invalid context (",
	"relation = from trigger used in an invalid context (", "relation trigger supplied with an invalid tag "};
// Unlike relation, there is no code for a pop in `this`, so that combination is refused.
inline constexpr who_value_key influence_key{tc::diplomatic_influence_tag_nation, {.province = tc::diplomatic_influence_this_province, .nation = tc::diplomatic_influence_this_nation}, {.province = tc::diplomatic_influence_from_province, .nation = tc::diplomatic_influence_from_nation}, true,
	"diplomatic_influence trigger used in an incorrect scope type ", "diplomatic_influence trigger used in an incorrect scope type ",
	"diplomatic_influence trigger used in an incorrect scope type ", "diplomatic_influence trigger supplied with an invalid tag "};

// Shared by relation and diplomatic_influence, which differ in their codes and messages. It emits
// the code, the value and, for a tag, the tag as a last word.
void compile_who_value(who_value_key const& k, relation_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& c) {
	// Chooses the message style of the key. The callers return right after it without appending
	// anything.
	auto const refuse = [&](std::string_view message) {
		if(k.scope_messages)
			report_wrong_scope(err, message, c.main_slot, line);
		else
			report_plain(err, message, line);
	};
	// Checked before who is looked at, because all the codes of both keys compare from a nation.
	if(c.main_slot != slot_contents::nation) {
		refuse(k.context_message);
		return;
	}
	uint16_t const comparison = association_to_trigger_code(r.association);
	// The two fixed words are tried before the tag lookup and match in any letter case.
	bool const is_from = is_fixed_token_ci(r.who, "from");
	if(is_from || is_fixed_token_ci(r.who, "this")) {
		// of gives a negative number when there is no code for the slot's contents, which is why
		// the result is held signed until it has been tested.
		int16_t const code = is_from ? k.from_codes.of(c.from_slot) : k.this_codes.of(c.this_slot);
		if(code < 0) {
			refuse(is_from ? k.from_message : k.this_message);
			return;
		}
		append(c, uint16_t(code) | comparison);
		// Who is already part of the code here, so the payload ends with the value.
		append(c, uint16_t(r.value));
		return;
	}
	if(auto const id = kw::resolve_name(kw::names::tags, r.who, c.outer)) {
		append(c, k.tag_code | comparison);
		append(c, uint16_t(r.value));
		// The tag follows the value, so this form is one word longer than the one for `this` and
		// `from`.
		append(c, *id);
		return;
	}
	// An unknown tag still leaves a condition behind, one that cannot hold. The wrong-scope cases
	// above append nothing.
	append_placeholder(c);
	report_invalid_value(err, k.invalid_tag, r.who, line);
}

// Emits one of four consecutive codes starting at first_code. That code has to be the yes/yes
// variant, with yes/no, no/yes and no/no directly after it, or the offset selects the wrong test.
void compile_can_build_in_capital(uint16_t first_code, std::string_view context_message, can_build_in_capital_arguments const& r,
	error_handler& err, int32_t line, trigger_building_context& c) {
	if(c.main_slot != slot_contents::nation) {
		report_plain(err, context_message, line);
		return;
	}
	// yes/yes, yes/no, no/yes, no/no: the code records the two flags.
	uint16_t const offset = r.in_whole_capital_state ? (r.limit_to_world_greatest_level ? 0 : 1)
																									 : (r.limit_to_world_greatest_level ? 2 : 3);
	// Both flags are in the code, so the node is marked as having no payload. With the whole state
	// set and the limit not set, the offset is 1; with just the limit set it is 2.
	append(c, uint16_t(trigger::association_eq | trigger::no_payload | (first_code + offset)));
}

} // namespace

void compile_trigger_test(association_type a, std::string_view name, error_handler& err, int32_t line,
	trigger_building_context& context) {
	// One scripted trigger name can have several compiled versions, each for its own combination
	// of slot contents.
	auto const* versions = context.outer.map_of_stored_triggers.find(name);
	if(!versions) {
		err.error(make_report("test trigger used with an unknown scripted trigger ", report::name, " (", report::file, ", line ",
					  report::line, ")\n"),
			name, line);
		return;
	}
	// A version with an empty slot does not need it and accepts any contents there; otherwise the
	// kinds have to be equal. A version for a nation with empty `this` and `from` fits a nation
	// context whatever its other slots hold.
	auto const fits = [](slot_contents wanted, slot_contents held) { return wanted == slot_contents::empty || wanted == held; };
	// 0 doubles as the mark for nothing found yet, since it is the value of an invalid id.
	uint16_t found = 0;
	for(auto const& v : *versions) {
		if(!fits(v.main_slot, context.main_slot) || !fits(v.this_slot, context.this_slot) || !fits(v.from_slot, context.from_slot))
			continue;
		// There is no preference for the closer fit. If one version wants a nation alone and
		// another wants a nation with a nation in `this`, both fit a nation/nation context and the
		// test is refused as ambiguous.
		if(found != 0) {
			err.error(make_report("test trigger found multiple matching possibilities for the name ", report::name, " (", report::file,
						  ", line ", report::line, ")\n"),
				name, line);
			return;
		}
		found = v.id.value;
	}
	// Here the name exists, but no version of it fits the three slots; an unknown name was already
	// reported above.
	if(found == 0) {
		err.error(make_report("test trigger was unable to find a version of ", report::name, " that matched the local parameters (",
					  report::file, ", line ", report::line, ")\n"),
			name, line);
		return;
	}
	// The payload is the id's stored value, not its index, and both words are written after all
	// the checks, so a failed test leaves the trigger as it was.
	append(context, uint16_t(tc::test | association_to_bool_code(a)));
	append(context, found);
}

void compile_trigger_by_name(trigger_body&, std::string_view key, association_type a, std::string_view value, error_handler& err,
	int32_t line, trigger_building_context& context) {
	// The first map that holds the key settles the matter. If its row has no code for the main
	// slot, that is an error, and later maps are not tried.
	for(auto const& k : named_kinds) {
		auto const id = kw::resolve_name(k.map, key, context.outer);
		if(!id)
			continue;
		std::optional<uint16_t> option;
		// For these two kinds the value is a name. It is resolved before the scope check and
		// before anything is appended, so an unknown option leaves no half-written node.
		if(k.value == named_value::issue_option || k.value == named_value::reform_option) {
			option = kw::resolve_name(k.value == named_value::issue_option ? kw::names::issue_options : kw::names::reform_options, value,
				context.outer);
			if(!option) {
				report_plain(err, k.option_message, line);
				return;
			}
		}
		// The code depends on the main slot; commodities, for example, have one for nations and
		// for no other kind.
		int16_t const code = k.codes.of(context.main_slot);
		if(code < 0) {
			report_plain(err, k.scope_message, line);
			return;
		}
		switch(k.value) {
		case named_value::yes_no:
			// The yes or no is folded into the comparison bits of the code word, so the payload is
			// just the id.
			append(context, uint16_t(code) | yes_no_comparison(a, is_yes_text(value)));
			append(context, *id);
			break;
		case named_value::number:
		// The two number kinds share one layout of code, id and float, with the id before the
		// float, the reverse of upper_house.
		case named_value::number_div_100: {
			float const f = parse_float(value, line, err);
			append(context, uint16_t(code) | association_to_trigger_code(a));
			append(context, *id);
			// Issue options are written as percentages and stored as fractions: 25 becomes 0.25.
			// The other number kinds keep the value as written.
			append_float(context, k.value == named_value::number ? f : f / 100.0f);
			break;
		}
		case named_value::issue_option:
		case named_value::reform_option:
			append(context, uint16_t(code) | association_to_bool_code(a));
			append(context, *id);
			// option holds a value here, because the lookup above returned otherwise for both of
			// these kinds.
			append(context, *option);
			break;
		}
		return;
	}
	// Reached just when no map held the key, as every match returns inside the loop.
	err.error(unknown_key, key, line);
}

void compile_trigger_relation(trigger_body&, relation_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	// Everything specific to relation is in relation_key; the slot checks and the layout come from
	// the shared function.
	compile_who_value(relation_key, r, err, line, context);
}

void compile_trigger_diplomatic_influence(trigger_body&, relation_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	compile_who_value(influence_key, r, err, line, context);
}

void compile_trigger_upper_house(trigger_body&, upper_house_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	// The name is checked before the scope, so with both wrong the ideology is what gets reported.
	auto const ideology = kw::resolve_name(kw::names::ideologies, r.ideology, context.outer);
	if(!ideology) {
		report_invalid_value(err, "upper_house trigger supplied with an invalid ideology ", r.ideology, line);
		return;
	}
	if(context.main_slot != slot_contents::nation) {
		report_plain(err, "upper_house trigger used in an invalid context (", line);
		return;
	}
	append(context, uint16_t(tc::upper_house | association_to_trigger_code(r.association)));
	// The float comes before the ideology id, unlike the named keys in compile_trigger_by_name,
	// which put the id first.
	append_float(context, r.value);
	append(context, *ideology);
}

void compile_trigger_party_loyalty(trigger_body&, party_loyalty_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	auto const ideology = kw::resolve_name(kw::names::ideologies, r.ideology, context.outer);
	if(!ideology) {
		report_invalid_value(err, "party_loyalty trigger supplied with an invalid ideology ", r.ideology, line);
		return;
	}
	// Used by both the branch with a province and the one without, so that they report the same
	// message.
	auto const invalid_context = [&] { report_plain(err, "party_loyalty trigger used in an invalid context (", line); };
	uint16_t const comparison = association_to_trigger_code(r.association);
	// Loyalty is reduced to an integer and takes one word, where upper_house keeps its value as a
	// float.
	uint16_t const loyalty = uint16_t(truncate_to_int32(r.value));
	// A province id of 0 counts as none given, and the province then has to come from the main
	// slot.
	if(r.province_id != 0) {
		auto const& table = context.outer.original_id_to_prov_id_map;
		// The negative test precedes the cast to size_t. As 0 went the other way, the accepted ids
		// run from 1 to the table size minus one.
		if(r.province_id < 0 || size_t(r.province_id) >= table.size()) {
			err.error(make_report("party_loyalty trigger supplied with an invalid province id ", report::name, " (", report::file, ", line ",
						  report::line, ")\n"),
				std::to_string(r.province_id), line);
			return;
		}
		uint16_t code = 0;
		// The order of these tests matters: a nation in either slot is preferred to a province in
		// either slot. A province main slot with a nation in `from` gets the from-nation code, not
		// the province one.
		if(context.main_slot == slot_contents::nation)
			code = tc::party_loyalty_nation_province_id;
		else if(context.from_slot == slot_contents::nation)
			code = tc::party_loyalty_from_nation_province_id;
		else if(context.main_slot == slot_contents::province)
			code = tc::party_loyalty_province_province_id;
		else if(context.from_slot == slot_contents::province)
			code = tc::party_loyalty_from_province_province_id;
		else {
			invalid_context();
			return;
		}
		append(context, code | comparison);
		// The word written is the game's own province id, translated from the id used in the
		// script text.
		append(context, table[size_t(r.province_id)].value);
	} else {
		// Without a province id, the main slot itself has to be the province that is tested.
		if(context.main_slot != slot_contents::province) {
			invalid_context();
			return;
		}
		// The contents of `from` select the variant; anything other than a nation or province
		// there falls back to the plain one.
		uint16_t const code = context.from_slot == slot_contents::nation ? tc::party_loyalty_province_from_nation
			: context.from_slot == slot_contents::province ? tc::party_loyalty_province_from_province
			: tc::party_loyalty_province;
		append(context, code | comparison);
	}
	// The common tail of both branches. It has to come after the code and, where one was given,
	// the province, so the layouts are code, province, loyalty, ideology or the same without the
	// province.
	append(context, loyalty);
	append(context, *ideology);
}

void compile_trigger_check_variable(trigger_body&, check_variable_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	// No slot is checked here, so the condition compiles in any context. The layout is code,
	// float, variable.
	append(context, uint16_t(tc::check_variable | association_to_trigger_code(r.association)));
	append_float(context, r.value);
	append(context, context.outer.get_national_variable(std::string(r.which), err, line));
}

void compile_trigger_work_available(trigger_body&, work_available_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	// Just one worker type fits the payload, so an empty list and a list of two are both refused.
	// The access to workers[0] below depends on this.
	if(r.workers.size() != 1) {
		report_plain(err, "work_available trigger used with an unsupported number of worker types (", line);
		return;
	}
	// There is no code for a pop, so a pop in the main slot gives a negative code and is reported.
	int16_t const code = kw::by_kind{.province = tc::work_available_province, .state = tc::work_available_state, .nation = tc::work_available_nation}.of(context.main_slot);
	if(code < 0) {
		report_plain(err, "work_available trigger used in an invalid context (", line);
		return;
	}
	// The condition has no comparison of its own, so equality is fixed in the code word.
	append(context, uint16_t(trigger::association_eq | code));
	append(context, r.workers[0].value);
}

void compile_trigger_pop_unemployment(trigger_body&, unemployment_by_type_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context) {
	uint16_t const comparison = association_to_trigger_code(r.association);
	// "from" names no pop of its own here: both words mean the pop in the this slot.
	if(is_fixed_token_ci(r.type, "this") || is_fixed_token_ci(r.type, "from")) {
		int16_t const code = kw::by_kind{.province = tc::pop_unemployment_this_province, .state = tc::pop_unemployment_this_state, .nation = tc::pop_unemployment_this_nation}.of(context.main_slot);
		// Two slots count here: `this` has to hold the pop, while the main slot selects the code.
		// A pop in the main slot has no code in this form and is refused.
		if(context.this_slot != slot_contents::pop || code < 0) {
			report_plain(err, "pop_unemployment = this trigger used in an invalid context (", line);
			return;
		}
		append(context, uint16_t(code) | comparison);
		append_float(context, r.value);
		return;
	}
	// Any other word has to be the name of a pop type.
	auto const type = kw::resolve_name(kw::names::pop_types, r.type, context.outer);
	if(!type) {
		report_plain(err, "pop_unemployment trigger supplied with an invalid pop type (", line);
		return;
	}
	// With a named type, a pop in the main slot is accepted too, unlike in the form above.
	int16_t const code = kw::by_kind{.province = tc::pop_unemployment_province, .state = tc::pop_unemployment_state, .pop = tc::pop_unemployment_pop, .nation = tc::pop_unemployment_nation}.of(context.main_slot);
	if(code < 0) {
		report_plain(err, "pop_unemployment trigger used in an invalid context (", line);
		return;
	}
	append(context, uint16_t(code) | comparison);
	append_float(context, r.value);
	// The type id is an extra word after the float; the form for `this` ends with the float.
	append(context, *type);
}

void compile_trigger_unemployment_by_type(trigger_body&, unemployment_by_type_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context) {
	// The words this and from have no special meaning here, as they do for pop_unemployment; they
	// are looked up as pop type names like any other text.
	auto const type = kw::resolve_name(kw::names::pop_types, r.type, context.outer);
	if(!type) {
		report_invalid_value(err, "unemployment_by_type trigger supplied with an invalid pop type ", r.type, line);
		return;
	}
	int16_t const code = kw::by_kind{.province = tc::unemployment_by_type_province, .state = tc::unemployment_by_type_state, .pop = tc::unemployment_by_type_pop, .nation = tc::unemployment_by_type_nation}.of(context.main_slot);
	if(code < 0) {
		report_plain(err, "unemployment_by_type trigger used in an invalid context (", line);
		return;
	}
	append(context, uint16_t(code) | association_to_trigger_code(r.association));
	// Same layout as the named form of pop_unemployment: code, float, type.
	append_float(context, r.value);
	append(context, *type);
}

void compile_trigger_can_build_in_province(trigger_body&, can_build_in_province_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context) {
	bool const this_nation = context.this_slot == slot_contents::nation;
	// The test needs a nation to do the building, in `this` or in `from`. When both hold one,
	// `this` is used, since this_nation alone steers the code below.
	if(context.main_slot != slot_contents::province || (!this_nation && context.from_slot != slot_contents::nation)) {
		report_plain(err, "can_build_in_province trigger used in an invalid context (", line);
		return;
	}
	// Each building has four consecutive codes, and base is the first: `from` without limit,
	// `from` with limit, `this` without limit, `this` with limit.
	uint16_t base = 0;
	if(is_fixed_token_ci(r.building, "railroad"))
		base = tc::can_build_in_province_railroad_no_limit_from_nation;
	else if(is_fixed_token_ci(r.building, "naval_base"))
		base = tc::can_build_in_province_naval_base_no_limit_from_nation;
	else if(is_fixed_token_ci(r.building, "fort"))
		base = tc::can_build_in_province_fort_no_limit_from_nation;
	else
		return; // any other building is not tested
	// A nation in `this` together with the limit gives base + 3; a nation in `from` alone, without
	// the limit, gives base itself.
	uint16_t const code = uint16_t(base + (this_nation ? 2 : 0) + (r.limit_to_world_greatest_level ? 1 : 0));
	// Building, nation slot and limit are all in the code, so no payload follows.
	append(context, uint16_t(trigger::association_eq | trigger::no_payload | code));
}

void compile_trigger_can_build_fort_in_capital(trigger_body&, can_build_in_capital_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context) {
	// The code passed is the first of the four fort variants, the one with both flags set, as the
	// shared function expects.
	compile_can_build_in_capital(tc::can_build_fort_in_capital_yes_whole_state_yes_limit, "can_build_fort_in_capital trigger used in an invalid context (", r, err, line, context);
}

void compile_trigger_can_build_railway_in_capital(trigger_body&, can_build_in_capital_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context) {
	// Works like the fort version, with the first of the four railway variants.
	compile_can_build_in_capital(tc::can_build_railway_in_capital_yes_whole_state_yes_limit, "can_build_railway_in_capital trigger used in an invalid context (", r, err, line, context);
}

} // namespace parsers
