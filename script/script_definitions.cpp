// Scripted triggers and value modifiers.
#include "script/script_definitions.hpp"

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/parser.hpp"
#include "script/trigger/simplify.hpp"
#include "script/trigger/store.hpp"

namespace parsers {

namespace {

// What a value modifier block states about itself.
struct value_modifier_definition {
	// Holds days when the block uses a time key, since months and years are converted before they
	// are stored here.
	float factor = 0.0f;
	// Tells a written factor of 0 from a missing one: make_value_modifier stores 0 for the first
	// and 1 for the second.
	bool has_factor = false;
	// Needs no flag of its own, because a missing base simply counts as 0.
	float base = 0.0f;
};

// Reads a value modifier block after its "{": its factor and base; its modifier blocks become
// segments in the state's list as they are read.
value_modifier_definition parse_value_modifier(token_generator& gen, error_handler& err, trigger_building_context& context);

constexpr auto duplicate_definition = make_report("two stored triggers with the name ", report::name,
	" defined for the same types of parameters (", report::file, ")\n");
constexpr auto too_many_stored_triggers = make_report("too many scripted triggers: ", report::name, " is not stored (",
	report::file, ", line ", report::line, ")\n");
constexpr auto too_many_value_modifiers = make_report("too many value modifiers or segments: the block is not stored (",
	report::file, ", line ", report::line, ")\n");

// ---- the value modifier block ----

void set_factor(value_modifier_definition& d, float v) {
	d.factor = v;
	// Set by each of the factor and time keys, as they all end here. They share one field, so the
	// last one read wins: days = 5 followed by years = 1 leaves 365, not 370.
	d.has_factor = true;
}
void set_months(value_modifier_definition& d, float v) {
	// A month counts as 30 days, so months = 2 stores 60.
	set_factor(d, v * 30.0f);
}
void set_years(value_modifier_definition& d, float v) {
	// A year counts as 365 days, so twelve months (360) and one year are not equal.
	set_factor(d, v * 365.0f);
}

// One segment: a condition block whose `factor` (or `base`) is the segment's factor.
void read_segment(value_modifier_definition&, token_generator& gen, error_handler& err, int32_t line,
	trigger_building_context& context) {
	// The condition parser hands the segment's factor back through this context field, so the
	// outer value is kept here and put back afterwards. Starting from 0 gives a segment without a
	// factor the value 0 and not that of the segment before it.
	auto const kept = context.current_factor;
	context.current_factor = 0.0f;
	parse_trigger_and_scope(gen, err, context);
	float const factor = context.current_factor;
	context.current_factor = kept;
	// The key must be made before the buffer is cleared, as it is built from the compiled words.
	// Clearing the words and the oversized flag then lets the next segment start from an empty
	// condition.
	auto const key = finish_trigger(err, line, context);
	context.compiled_trigger.clear();
	context.oversized = false;
	context.outer.state.value_modifier_segments.push_back(sys::value_modifier_segment{factor, key, 0});
}

// The factor and base of a group are dropped; only its segments count. They go to the same list as
// those of the enclosing block, so a modifier with two segments of its own and a group of three
// ends up with five in a row.
void read_group(value_modifier_definition&, token_generator& gen, error_handler& err, int32_t, trigger_building_context& context) {
	(void)parse_value_modifier(gen, err, context);
}

// The table refers to read_group, which calls parse_value_modifier, which reads this table again.
// That cycle is why the parser is declared ahead of it, and it lets groups nest.
inline constexpr auto value_modifier_block = make_block<value_modifier_definition, trigger_building_context>(
	parsers::value<&set_factor>("factor"), parsers::value<&set_factor>("days"), parsers::value<&set_months>("months"),
	parsers::value<&set_months>("month"), parsers::value<&set_years>("years"), parsers::value<&set_years>("year"),
	parsers::field<&value_modifier_definition::base>("base"), parsers::group_reader<&read_segment>("modifier"),
	parsers::group_reader<&read_group>("group"));

value_modifier_definition parse_value_modifier(token_generator& gen, error_handler& err, trigger_building_context& context) {
	return parse_block(value_modifier_block, gen, err, context);
}

} // namespace

dcon::value_modifier_key make_value_modifier(token_generator& gen, error_handler& err, trigger_building_context& context) {
	auto& s = context.outer.state;
	// Segments are appended to one shared list while the block is read, so the list's size before
	// and after gives this modifier's range. Nothing else may append to the list in between.
	size_t const first = s.value_modifier_segments.size();
	auto const d = parse_value_modifier(gen, err, context);
	size_t const count = s.value_modifier_segments.size() - first;
	if(context.outer.checking_only) {
		// A checking pass still parses, and so still reports errors, but leaves the list as it
		// found it.
		s.value_modifier_segments.resize(first);
		return dcon::value_modifier_key{};
	}
	// Keys, first segments and counts are 16 bits wide: refuse what does not fit, drop its segments.
	if(s.value_modifiers.size() >= 0xFFFF || first > 0xFFFF || count > 0xFFFF) {
		s.value_modifier_segments.resize(first);
		err.error(too_many_value_modifiers, "", gen.current_line);
		err.mark_fatal();
		return dcon::value_modifier_key{};
	}
	s.value_modifiers.push_back(sys::value_modifier_description{d.has_factor ? d.factor : 1.0f, d.base, uint16_t(first), uint16_t(count)});
	// The size after the push is the new record's index plus one. The limit above keeps it in 16
	// bits: with 65534 records stored, the next one gets key 65535, the largest.
	return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
}

void make_stored_trigger(std::string_view name, token_generator& gen, error_handler& err, int32_t line,
	scenario_building_context& context) {
	// The slot kinds start out empty; the signature below takes them from this context after the
	// body has been parsed.
	trigger_building_context t(context, trigger::slot_contents::empty, trigger::slot_contents::empty, trigger::slot_contents::empty);
	auto& w = t.compiled_trigger;
	w.push_back(trigger::scope_code::generic_scope);
	// Holds the place of the scope's size word. close_scope(0) names the scope by its start at
	// index 0, so the scope code and this word must be the first two pushed.
	w.push_back(0);
	(void)parse_scripted_trigger_body(gen, err, t);
	t.close_scope(0);

	// A name may have several definitions as long as their slot kinds differ in at least one of
	// the three slots. When all three match, the earlier definition stays and the new one is
	// dropped.
	if(auto const* list = context.map_of_stored_triggers.find(name)) {
		bool duplicate = false;
		for(auto const& sig : *list) {
			if(sig.main_slot == t.main_slot && sig.this_slot == t.this_slot && sig.from_slot == t.from_slot) {
				err.error(duplicate_definition, name, line);
				duplicate = true;
			}
		}
		if(duplicate)
			return;
	}
	auto& s = context.state;
	if(s.container.stored_trigger_size() >= decltype(s.container.stored_trigger)::capacity) {
		err.error(too_many_stored_triggers, name, line);
		return;
	}
	// Runs after the duplicate and capacity checks, so a refused definition gets neither a key nor
	// a row.
	auto const key = finish_trigger(err, line, t);
	auto const id = s.container.create_stored_trigger();
	s.container.stored_trigger.function[id] = key;
	s.container.stored_trigger.name[id] = s.add_key_win1252(name);
	// Yields the existing list when the name is already known, so a further definition joins the
	// earlier ones.
	auto [list, added] = context.map_of_stored_triggers.try_emplace(name, {});
	(void)added;
	list->push_back(stored_trigger_signature{id, t.main_slot, t.this_slot, t.from_slot});
}

} // namespace parsers
