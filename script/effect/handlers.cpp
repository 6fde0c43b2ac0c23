// The effect handlers that are not rows: events by number and by block, the block-form keys of
// revolts, variables, units, capital buildings, timed modifiers and leaders, and effects keyed by
// the name of a commodity, technology, invention, issue or reform.
#include "script/effect/handlers.hpp"

#include <string>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {

using trigger::slot_contents;

// Each table maps the kind held by the firing effect's this slot to a code, while the main slot
// chooses the table. Callers read a negative result of of() as a kind that cannot fire the event.
constexpr keyword_forms::by_kind country_event_nation_immediate{
	.province = effect::country_event_immediate_this_province,
	.state = effect::country_event_immediate_this_state,
	.pop = effect::country_event_immediate_this_pop,
	.nation = effect::country_event_immediate_this_nation};
// Used when a province fires a country event, again split by what the this slot holds.
constexpr keyword_forms::by_kind country_event_province_immediate{
	.province = effect::country_event_immediate_province_this_province,
	.state = effect::country_event_immediate_province_this_state,
	.pop = effect::country_event_immediate_province_this_pop,
	.nation = effect::country_event_immediate_province_this_nation};
constexpr keyword_forms::by_kind province_event_immediate{
	.province = effect::province_event_immediate_this_province,
	.state = effect::province_event_immediate_this_state,
	.pop = effect::province_event_immediate_this_pop,
	.nation = effect::province_event_immediate_this_nation};
// The delayed tables pair with a third word holding the days. Emitting one of these codes without
// that word, or an immediate code with it, would misalign the words that follow.
constexpr keyword_forms::by_kind country_event_nation_delayed{
	.province = effect::country_event_this_province,
	.state = effect::country_event_this_state,
	.pop = effect::country_event_this_pop,
	.nation = effect::country_event_this_nation};
constexpr keyword_forms::by_kind country_event_province_delayed{
	.province = effect::country_event_province_this_province,
	.state = effect::country_event_province_this_state,
	.pop = effect::country_event_province_this_pop,
	.nation = effect::country_event_province_this_nation};
constexpr keyword_forms::by_kind province_event_delayed{
	.province = effect::province_event_this_province,
	.state = effect::province_event_this_state,
	.pop = effect::province_event_this_pop,
	.nation = effect::province_event_this_nation};

// Used by resolve_event for national and provincial events alike; the name slot carries the event
// number as text.
constexpr auto events_full = make_report("no more events of this kind can be created; event ", report::name, " is left without one (",
	report::file, ", line ", report::line, ")\n");

// The row of an event number: found, given on first reference, or none when the kind is full.
template<typename id_type>
id_type resolve_event(ordered_map<int32_t, pending_event>& events, int32_t number, slot_contents main, slot_contents from,
	id_type (*create)(sys::state&), error_handler& err, int32_t line, sys::state& s, bool checking_only) {
	// An entry may already exist with id 0, meaning the number is known but has no row yet. Such
	// an entry falls through and is completed below. One with an id is returned untouched, so the
	// slots set by the first reference stay.
	auto* entry = events.find(number);
	if(entry && entry->id != 0)
		return id_type(entry->id);
	// A check fires nothing: the number is neither registered nor given a row, and the id it
	// compiles is dropped with the words.
	if(checking_only)
		return id_type(uint16_t(1));
	// The row is created before the map is changed. If creation fails, no new entry is left
	// behind, and a later reference to the same number tries again and reports again.
	id_type const id = create(s);
	if(!id) {
		err.error(events_full, std::to_string(number), line);
		return id;
	}
	// An entry found earlier is reused; a new one is inserted only when the number was absent.
	if(!entry)
		entry = events.try_emplace(number, pending_event{}).first;
	entry->id = id.value;
	// The event runs with its own target in both main and this, and the firing effect's this slot
	// becomes its from. A country event fired where this is a province is therefore recorded as
	// nation, nation, province.
	entry->main_slot = main;
	entry->this_slot = main;
	entry->from_slot = from;
	entry->free_only = false;
	return id;
}

dcon::national_event_id create_national_event(sys::state& s) {
	return s.container.create_national_event();
}
dcon::provincial_event_id create_provincial_event(sys::state& s) {
	return s.container.create_provincial_event();
}

// Fixes the kind for national events: the main slot is nation whatever scope fires it, and the
// context's this slot is handed over as the event's from slot.
dcon::national_event_id resolve_national(int32_t number, effect_building_context& context, error_handler& err, int32_t line) {
	return resolve_event(context.outer.map_of_national_events, number, slot_contents::nation, context.this_slot, &create_national_event,
		err, line, context.outer.state, context.outer.checking_only);
}
dcon::provincial_event_id resolve_provincial(int32_t number, effect_building_context& context, error_handler& err, int32_t line) {
	return resolve_event(context.outer.map_of_provincial_events, number, slot_contents::province, context.this_slot,
		&create_provincial_event, err, line, context.outer.state, context.outer.checking_only);
}

// The block form: the delayed code with the days word when days > 0.
void event_block(keyword_forms::by_kind const* table, uint16_t id, int32_t days, std::string_view literal, error_handler& err, int32_t line,
	effect_building_context& context) {
	// A null table, meaning the main slot cannot fire this event, and a table without a code for
	// the this slot both end as a negative code and share one error.
	int16_t const c = table ? table->of(context.this_slot) : int16_t(-1);
	if(c < 0) {
		report_effect_scope(err, literal, context.main_slot, line);
		return;
	}
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(c));
	w.push_back(id);
	// Callers pick the delayed table with this same days > 0 test, so the code and the number of
	// words agree. Ten days gives code, id, 10; zero or negative days gives just code and id.
	if(days > 0)
		w.push_back(uint16_t(days));
}

void capital_building(int16_t const (&codes)[4], build_in_capital_effect const& b, std::string_view literal, error_handler& err,
	int32_t line, effect_building_context& context) {
	// The scope is tested before any word is written, so a refused effect leaves the compiled
	// words as they were.
	if(context.main_slot != slot_contents::nation) {
		report_effect_scope(err, literal, context.main_slot, line);
		return;
	}
	// The whole-state flag picks the pair and the greatest-level flag the entry within it. Both
	// set gives 0, whole state alone 1, the level limit alone 2 and neither 3, so the code arrays
	// must keep that order.
	size_t const i = (b.in_whole_capital_state ? 0 : 2) + (b.limit_to_world_greatest_level ? 0 : 1);
	// Both options are already folded into the code, so no further words follow and the no_payload
	// flag is set on it.
	context.compiled_effect.push_back(uint16_t(codes[i]) | effect::no_payload);
}

void variable(uint16_t c, variable_effect const& b, std::string_view literal, error_handler& err, int32_t line,
	effect_building_context& context) {
	if(context.main_slot != slot_contents::nation) {
		report_effect_scope(err, literal, context.main_slot, line);
		return;
	}
	// Set and change share this layout of code, variable, then the float's words; the code alone
	// tells them apart.
	context.compiled_effect.push_back(c);
	context.compiled_effect.push_back(b.which);
	add_float_to_payload(context.compiled_effect, b.value);
}

void leader(uint16_t c, define_leader_effect const& b, std::string_view literal, error_handler& err, int32_t line,
	effect_building_context& context) {
	if(context.main_slot != slot_contents::nation) {
		// Unlike the other helpers here, this one leaves out the kind name, so the literal passed
		// in must itself end with an opening bracket.
		err.error(make_report(literal, report::file, ", line ", report::line, ")\n"), "", line);
		return;
	}
	auto& w = context.compiled_effect;
	w.push_back(c);
	// The name is stored as its id value less one, so value 5 is written as 4. A check adds no
	// name to the state and writes -1 in its place, which keeps the number of words the same.
	add_int32_to_payload(w, context.outer.checking_only ? -1 : int32_t(context.outer.state.add_unit_name(b.name).value) - 1);
	w.push_back(b.personality.value);
	w.push_back(b.background.value);
}

void timed_modifier(int16_t timed, int16_t permanent, timed_modifier_effect const& b, effect_building_context& context) {
	auto& w = context.compiled_effect;
	// A duration of zero or less selects the permanent code and writes two words. A positive one
	// selects the timed code and adds the duration as a third.
	if(b.duration > 0) {
		w.push_back(uint16_t(timed));
		w.push_back(b.name.value);
		w.push_back(uint16_t(b.duration));
	} else {
		w.push_back(uint16_t(permanent));
		w.push_back(b.name.value);
	}
}

} // namespace

// The codes that fire an event, by the firing effect's main slot; null when that slot fires none.
keyword_forms::by_kind const* country_event_codes(slot_contents main, bool delayed) {
	if(main == slot_contents::nation)
		return delayed ? &country_event_nation_delayed : &country_event_nation_immediate;
	if(main == slot_contents::province)
		return delayed ? &country_event_province_delayed : &country_event_province_immediate;
	// States, pops and the remaining kinds have no table; callers turn the null into a wrong-scope
	// error.
	return nullptr;
}
keyword_forms::by_kind const* province_event_codes(slot_contents main, bool delayed) {
	if(main == slot_contents::province)
		return delayed ? &province_event_delayed : &province_event_immediate;
	return nullptr;
}

// ---- events ----

void resolve_country_event_id(country_event_effect& record, int32_t number, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Settles the id in the record without writing words; the block handler emits it from there
	// together with the days.
	record.id = resolve_national(number, context, err, line);
}
void resolve_province_event_id(province_event_effect& record, int32_t number, error_handler& err, int32_t line,
	effect_building_context& context) {
	record.id = resolve_provincial(number, context, err, line);
}

void compile_effect_country_event(effect::keywords::keyword_value const& v, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The plain number form has no place for days, so it asks for the immediate table.
	auto const* table = country_event_codes(context.main_slot, false);
	int16_t const c = table ? table->of(context.this_slot) : int16_t(-1);
	// The scope is checked before the number is resolved, so a refused effect neither registers
	// the event nor uses up a row.
	if(c < 0) {
		report_effect_line(err, "country_event effect used in an incorrect scope type (", line);
		return;
	}
	// When no row can be created the error has already been reported. The null id is still
	// written, so the code keeps its one payload word.
	auto const id = resolve_national(v.integer, context, err, line);
	context.compiled_effect.push_back(uint16_t(c));
	context.compiled_effect.push_back(id.value);
}
void compile_effect_province_event(effect::keywords::keyword_value const& v, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto const* table = province_event_codes(context.main_slot, false);
	int16_t const c = table ? table->of(context.this_slot) : int16_t(-1);
	if(c < 0) {
		report_effect_line(err, "province_event effect used in an incorrect scope type (", line);
		return;
	}
	// Resolved only once the scope has passed, as for country events, but against the separate map
	// of provincial events.
	auto const id = resolve_provincial(v.integer, context, err, line);
	context.compiled_effect.push_back(uint16_t(c));
	context.compiled_effect.push_back(id.value);
}

void compile_effect_country_event_block(effect_body&, country_event_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The days > 0 test here chooses the table, and event_block repeats it to decide on the days
	// word. Change both together.
	event_block(country_event_codes(context.main_slot, b.days > 0), b.id.value, b.days,
		"country_event effect used in an incorrect scope type ", err, line, context);
}
void compile_effect_province_event_block(effect_body&, province_event_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	event_block(province_event_codes(context.main_slot, b.days > 0), b.id.value, b.days,
		"province_event effect used in an incorrect scope type ", err, line, context);
}

// ---- revolts, variables, units, capital buildings ----

void compile_effect_trigger_revolt(effect_body&, trigger_revolt_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The rebel type is the one field that must be set. Culture, religion and ideology are written
	// below without a check.
	if(!b.type) {
		report_effect_line(err, "trigger_revolt must have a valid rebel type (", line);
		return;
	}
	int16_t c = -1;
	switch(context.main_slot) {
	case slot_contents::nation:
		c = effect::trigger_revolt_nation;
		break;
	case slot_contents::state:
		c = effect::trigger_revolt_state;
		break;
	case slot_contents::province:
		c = effect::trigger_revolt_province;
		break;
	// A pop or an empty slot ends here with an error that names the kind, before any word is
	// written.
	default:
		report_effect_scope(err, "trigger_revolt effect used in an incorrect scope type ", context.main_slot, line);
		return;
	}
	// Every scope writes the same five words in this order: code, type, culture, religion,
	// ideology.
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(c));
	w.push_back(b.type.value);
	w.push_back(b.culture.value);
	w.push_back(b.religion.value);
	w.push_back(b.ideology.value);
}

void compile_effect_set_variable(effect_body&, variable_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The literal ends in a space because the helper appends the kind name before the file and
	// line.
	variable(effect::set_variable, b, "set_variable effect used in an incorrect scope type ", err, line, context);
}
void compile_effect_change_variable(effect_body&, variable_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	variable(effect::change_variable, b, "change_variable effect used in an incorrect scope type ", err, line, context);
}

void compile_effect_sub_unit(effect_body&, sub_unit_effect const& b, error_handler& err, int32_t line, effect_building_context& context) {
	auto& w = context.compiled_effect;
	// Shared ending of the keyword forms: it either reports the scope or writes code and unit
	// type. No province word follows, since the code itself says which slot supplies it.
	auto const fits = [&](bool ok, uint16_t c) {
		if(!ok) {
			report_effect_scope(err, "sub_unit effect used in an incorrect scope type ", context.main_slot, line);
			return;
		}
		w.push_back(c);
		w.push_back(b.type.value);
	};
	bool const nation = context.main_slot == slot_contents::nation;
	// The keywords are tried before the value is parsed as a number, because parse_int would
	// otherwise be handed text such as "current". This form needs a nation in main and a province
	// in this.
	if(is_this_token(b.value))
		return fits(nation && context.this_slot == slot_contents::province, effect::sub_unit_this);
	if(is_from_token(b.value))
		return fits(nation && context.from_slot == slot_contents::province, effect::sub_unit_from);
	// Here the province comes from the main slot itself, so a nation scope is refused.
	if(is_fixed_token_ci(b.value, "current"))
		return fits(context.main_slot == slot_contents::province, effect::sub_unit_current);
	// The result may be empty for a number that names no province, so it is tested before being
	// dereferenced. All three words are written after that test.
	auto const province = effect::keywords::province_of_number(parse_int(b.value, line, err), context.outer);
	if(!province) {
		report_effect_line(err, "sub_unit effect given an invalid province id (", line);
		return;
	}
	w.push_back(effect::sub_unit_int);
	w.push_back(b.type.value);
	w.push_back(*province);
}

void compile_effect_build_railway_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Ordered for the index in capital_building: whole state with the level limit, whole state
	// alone, level limit alone, neither. With neither option set the index is 3 and the code 270.
	static constexpr int16_t codes[4] = {267, 268, 269, 270};
	capital_building(codes, b, "build_railway_in_capital effect used in an incorrect scope type ", err, line, context);
}
void compile_effect_build_fort_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Same order as the railway codes; the level limit without the whole state gives index 2, so
	// 273.
	static constexpr int16_t codes[4] = {271, 272, 273, 274};
	capital_building(codes, b, "build_fort_in_capital effect used in an incorrect scope type ", err, line, context);
}
void compile_effect_build_bank_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Same order again; both options set give index 0, so 397.
	static constexpr int16_t codes[4] = {397, 398, 399, 400};
	capital_building(codes, b, "build_bank_in_capital effect used in an incorrect scope type ", err, line, context);
}
void compile_effect_build_university_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Same order again; the whole state without the level limit gives index 1, so 402.
	static constexpr int16_t codes[4] = {401, 402, 403, 404};
	capital_building(codes, b, "build_university_in_capital effect used in an incorrect scope type ", err, line, context);
}

// ---- timed modifiers and leaders ----

void compile_effect_add_province_modifier_block(effect_body&, timed_modifier_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The timed code is passed first and the permanent one second. Both have the same type, so
	// swapping them would still compile.
	if(context.main_slot == slot_contents::province)
		return timed_modifier(effect::add_province_modifier_timed_province, effect::add_province_modifier_province, b, context);
	if(context.main_slot == slot_contents::state)
		return timed_modifier(effect::add_province_modifier_timed_state, effect::add_province_modifier_state, b, context);
	report_effect_scope(err, "add_province_modifier effect used in an incorrect scope type ", context.main_slot, line);
}
void compile_effect_add_country_modifier_block(effect_body&, timed_modifier_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Nations and provinces are accepted here, while the province modifier takes provinces and
	// states. Each kind has its own timed and permanent pair.
	if(context.main_slot == slot_contents::nation)
		return timed_modifier(effect::add_country_modifier_timed_nation, effect::add_country_modifier_nation, b, context);
	if(context.main_slot == slot_contents::province)
		return timed_modifier(effect::add_country_modifier_timed_province, effect::add_country_modifier_province, b, context);
	report_effect_scope(err, "add_country_modifier effect used in an incorrect scope type ", context.main_slot, line);
}

void compile_effect_define_general(effect_body&, define_leader_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// This literal ends in an opening bracket, because leader appends the file name directly after
	// it.
	leader(effect::define_general, b, "define_general effect used in an incorrect scope type (", err, line, context);
}
void compile_effect_define_admiral(effect_body&, define_leader_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	leader(effect::define_admiral, b, "define_admiral effect used in an incorrect scope type (", err, line, context);
}

// ---- effects keyed by a name ----

void compile_effect_by_name(std::string_view key, std::string_view value, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The key is looked up in five tables in turn: commodities, technologies, inventions, issues,
	// reforms. The first match decides, so a name present in two tables is taken as the earlier
	// kind, and even a failed check there ends the search.
	auto const& outer = context.outer;
	auto& w = context.compiled_effect;
	auto& container = outer.state.container;
	slot_contents const main = context.main_slot;
	auto const wrong = [&](std::string_view literal) { report_effect_line(err, literal, line); };

	// The one group whose value is a number, and the one that also works in a province. The code
	// records which of the two scopes it was.
	if(auto const* c = outer.map_of_commodity_names.find(key)) {
		if(main != slot_contents::nation && main != slot_contents::province)
			return wrong("variable commodity name effect used in an incorrect scope type (");
		w.push_back(
			main == slot_contents::nation ? effect::variable_commodity_name_nation : effect::variable_commodity_name_province);
		w.push_back(c->value);
		add_float_to_payload(w, parse_float(value, line, err));
		return;
	}
	// Read by technologies and inventions alone. Any text not recognised as yes selects the no
	// code, without an error.
	bool const yes = is_yes_text(value);
	if(auto const* t = outer.map_of_technologies.find(key)) {
		if(main != slot_contents::nation)
			return wrong("variable technology name effect used in an incorrect scope type (");
		w.push_back(yes ? effect::variable_technology_name_yes : effect::variable_technology_name_no);
		w.push_back(t->id.value);
		return;
	}
	if(auto const* i = outer.map_of_inventions.find(key)) {
		if(main != slot_contents::nation)
			return wrong("variable invention name effect used in an incorrect scope type (");
		w.push_back(yes ? effect::variable_invention_name_yes : effect::variable_invention_name_no);
		w.push_back(i->id.value);
		return;
	}
	// Issue and reform types as the issues file sets them.
	constexpr uint8_t political = 1;
	constexpr uint8_t social = 2;
	constexpr uint8_t military = 3;
	constexpr uint8_t economic = 4;
	if(auto const* issue = outer.map_of_issue_names.find(key)) {
		// For an issue the value names an option. It is looked up before the scope is tested, so
		// if both are wrong the option is what gets reported.
		auto const* option = outer.map_of_ioptions.find(value);
		if(!option)
			return wrong("named issue effect used with an invalid option name (");
		if(main != slot_contents::nation)
			return wrong("named issue effect used in an invalid context (");
		// The option's words look alike for every issue, so the type stored with the issue decides
		// the code: 1 becomes a political reform, 2 a social one, and other types are refused.
		auto const type = container.issue.issue_type[*issue];
		if(type != political && type != social)
			return wrong("named issue effect used with a party issue (");
		w.push_back(type == political ? effect::political_reform_nation : effect::social_reform_nation);
		w.push_back(option->id.value);
		return;
	}
	if(auto const* reform = outer.map_of_reform_names.find(key)) {
		// Reform options live in their own map, so an issue option's name is not found here unless
		// a reform option shares it.
		auto const* option = outer.map_of_roptions.find(value);
		if(!option)
			return wrong("named reform effect used with an invalid option name (");
		if(main != slot_contents::nation)
			return wrong("named reform effect used in an invalid context (");
		// Mirrors the issue branch with the other two types: 3 gives the military code and 4 the
		// economic one.
		auto const type = container.reform.reform_type[*reform];
		if(type != military && type != economic)
			return wrong("named reform effect used with an invalid issue type (");
		w.push_back(type == military ? effect::military_reform : effect::economic_reform);
		w.push_back(option->id.value);
		return;
	}
	// Reached when none of the five tables knows the key. Nothing has been written, so the words
	// compiled so far stay as they were.
	err.error(make_report("unknown effect ", report::name, " encountered (", report::file, ", line ", report::line, ")\n"), key, line);
}

} // namespace parsers
