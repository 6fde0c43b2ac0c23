// Events: the events files, the event number registry, the free event rows and the pass that
// compiles every event fired by number in the main and from slots of its first reference (`this` is
// always the kind's own: the receiving nation, or the province).
#include "scenario/scripted/events.hpp"

#include <string>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/parser.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {

// What a first look at an event block tells: its number and whether only something else fires it.
struct scanned_event_header {
	bool is_triggered_only = false;
	int32_t id = 0;
};

// Reads an event block's top level (the generator after its "{", through its "}").
scanned_event_header scan_event_block(token_generator& gen, error_handler& err, scenario_building_context& context);

using trigger::slot_contents;

constexpr auto duplicate_event = make_report("More than one event given id ", report::name, " (", report::file, ")\n");
constexpr auto referenced_not_defined = make_report("Event id: ", report::name, " referenced but never defined. \n");
constexpr auto defined_not_triggered = make_report("Event id: ", report::name, " defined but never triggered. \n");
constexpr auto no_event_row = make_report("no more events of this kind can be created; event ", report::name,
	" is left without one (", report::file, ", line ", report::line, ")\n");

// ---- the first look at a block ----

void skip_value(scanned_event_header&, std::string_view, association_type, std::string_view, error_handler&, int32_t) { }
void skip_group(scanned_event_header&, std::string_view, token_generator& gen, error_handler&, int32_t) {
	gen.discard_group();
}

inline constexpr auto event_header_block = make_block<scanned_event_header, scenario_building_context>(
	field<&scanned_event_header::id>("id"), field<&scanned_event_header::is_triggered_only>("is_triggered_only"),
	any_value<&skip_value>(), any_group<&skip_group>());

// ---- free event rows ----

void to_free_national_event(sys::state& s, dcon::free_national_event_id id, parsed_event const& e) {
	auto& rows = s.container.free_national_event;
	copy_common(rows, id, e);
	rows.only_once.set(id, e.fire_only_once);
	rows.is_major.set(id, e.is_major);
	rows.image[id] = e.picture;
	rows.trigger[id] = e.trigger;
	rows.mtth[id] = e.mtth;
	rows.legacy_id[id] = uint32_t(e.id);
}
void to_free_provincial_event(sys::state& s, dcon::free_provincial_event_id id, parsed_event const& e) {
	auto& rows = s.container.free_provincial_event;
	copy_common(rows, id, e);
	rows.only_once.set(id, e.fire_only_once);
	rows.trigger[id] = e.trigger;
	rows.mtth[id] = e.mtth;
}

// What differs between country and province events.
struct event_kind {
	ordered_map<int32_t, pending_event> scenario_building_context::*registry;
	slot_contents free_main;
	// The `this` that every event of the kind runs with, fixed or free, whoever fires it: the
	// receiving nation, or the event's province.
	slot_contents runs_with_this;
	// Makes the free event row of a parsed block; false when the kind is full.
	bool (*make_free)(sys::state&, parsed_event const&);
	// Makes a fixed event row; 0 when the kind is full.
	uint16_t (*make_fixed)(sys::state&);
	void (*fill_fixed)(sys::state&, uint16_t id, parsed_event const&);
	char const* free_kind_name;
};

constexpr event_kind country_events{&scenario_building_context::map_of_national_events, slot_contents::nation, slot_contents::nation,
	[](sys::state& s, parsed_event const& e) {
		auto const id = s.container.create_free_national_event();
		if(id)
			to_free_national_event(s, id, e);
		return bool(id);
	},
	[](sys::state& s) { return s.container.create_national_event().value; },
	[](sys::state& s, uint16_t id, parsed_event const& e) {
		to_national_event(s, dcon::national_event_id(id), e);
		set_on_action_conditions(s, dcon::national_event_id(id), e.trigger, e.issue_group);
	},
	"free country events"};
constexpr event_kind province_events{&scenario_building_context::map_of_provincial_events, slot_contents::province,
	slot_contents::province,
	[](sys::state& s, parsed_event const& e) {
		auto const id = s.container.create_free_provincial_event();
		if(id)
			to_free_provincial_event(s, id, e);
		return bool(id);
	},
	[](sys::state& s) { return s.container.create_provincial_event().value; },
	[](sys::state& s, uint16_t id, parsed_event const& e) {
		to_provincial_event(s, dcon::provincial_event_id(id), e);
		set_on_action_conditions(s, dcon::provincial_event_id(id), e.trigger);
	},
	"free province events"};

// The events file handlers: the registry learns where the block is; a free event is compiled now.
void make_event(event_kind const& kind, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	auto const start = gen;
	auto scan = gen;
	auto const header = scan_event_block(scan, err, context);
	auto& registry = context.*kind.registry;
	auto [entry, inserted] = registry.try_emplace(header.id, pending_event{});
	if(!inserted && entry->defined) {
		err.error(duplicate_event, std::to_string(header.id), line);
	} else {
		entry->source_file = err.file_name;
		entry->generator_state = start;
		entry->defined = true;
		entry->free_only = inserted && !header.is_triggered_only;
		entry->triggered_only = header.is_triggered_only;
	}
	if(header.is_triggered_only) {
		gen = scan;
		return;
	}
	event_building_context event_context{context, kind.free_main, kind.runs_with_this, slot_contents::empty};
	auto const parsed = parse_event(gen, err, event_context);
	if(!kind.make_free(context.state, parsed))
		err.error_at_line({"too many ", kind.free_kind_name, ": event ", std::to_string(header.id), " not created, found on line "}, line);
}

void country_event_key(scenario_building_context& context, token_generator& gen, error_handler& err, int32_t line) {
	make_event(country_events, gen, err, line, context);
}
void province_event_key(scenario_building_context& context, token_generator& gen, error_handler& err, int32_t line) {
	make_event(province_events, gen, err, line, context);
}

inline constexpr auto events_file = make_block<no_result, scenario_building_context>(
	group_reader<&country_event_key>("country_event"), group_reader<&province_event_key>("province_event"));

// One scan over a registry: compiles each entry that is defined, fired by number and not yet
// compiled, and stops early when a compilation named new numbers. True when it compiled any.
bool resolve_pending(event_kind const& kind, error_handler& err, scenario_building_context& context) {
	auto& registry = context.*kind.registry;
	size_t const size_at_start = registry.size();
	bool compiled = false;
	for(size_t i = 0; i < registry.size(); ++i) {
		// Compiling may add entries: the reference is not held across it.
		auto& entry = registry.at_position(i).second;
		if(entry.resolved || !entry.defined || entry.free_only || entry.main_slot == slot_contents::empty)
			continue;
		entry.resolved = true;
		compiled = true;
		err.file_name = entry.source_file + " [pending]";
		if(entry.id == 0) {
			entry.id = kind.make_fixed(context.state);
			if(entry.id == 0) {
				err.error(no_event_row, std::to_string(registry.at_position(i).first), 0);
				continue;
			}
		}
		auto gen = entry.generator_state;
		uint16_t const id = entry.id;
		// A block that is not triggered only was compiled as a free event when its file was read, and
		// its problems named then: this second compilation of the same text names them no more.
		bool const compiled_free = !entry.triggered_only;
		error_handler repeated(err.file_name);
		// Main and from are those of the first reference; `this` is what the kind runs with, so that
		// the events the body schedules record their slots with the kinds they hold.
		event_building_context event_context{context, entry.main_slot, kind.runs_with_this, entry.from_slot};
		auto const parsed = parse_event(gen, compiled_free ? repeated : err, event_context);
		kind.fill_fixed(context.state, id, parsed);
		if(registry.size() > size_at_start)
			break;
	}
	return compiled;
}

// An event that only something else fires and that nothing does: it gets no row, but its block is
// compiled for its reports alone, in the slots a free event of its kind has, so that the problems
// of its options are named as any other event's.
void check_unfired(event_kind const& kind, error_handler& err, scenario_building_context& context) {
	auto& registry = context.*kind.registry;
	for(size_t i = 0; i < registry.size(); ++i) {
		auto const& entry = registry.at_position(i).second;
		if(entry.resolved || !entry.defined || entry.free_only)
			continue;
		if(!entry.triggered_only)
			continue; // compiled as a free event when its file was read
		auto gen = entry.generator_state;
		err.file_name = entry.source_file;
		context.checking_only = true;
		event_building_context event_context{context, kind.free_main, kind.runs_with_this, slot_contents::empty};
		(void)parse_event(gen, err, event_context);
		context.checking_only = false;
	}
}

void report_registry(ordered_map<int32_t, pending_event> const& registry, error_handler& err) {
	for(auto const& [number, entry] : registry) {
		if(entry.free_only)
			continue;
		if(!entry.defined)
			err.warning(referenced_not_defined, std::to_string(number), 0);
		else if(!entry.resolved)
			err.warning(defined_not_triggered, std::to_string(number), 0);
	}
}

} // namespace

// ---- entry points ----

namespace {

scanned_event_header scan_event_block(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(event_header_block, gen, err, context);
}

} // namespace

void make_country_event(token_generator& gen, error_handler& err, scenario_building_context& context) {
	make_event(country_events, gen, err, gen.current_line, context);
}
void make_province_event(token_generator& gen, error_handler& err, scenario_building_context& context) {
	make_event(province_events, gen, err, gen.current_line, context);
}

void parse_events_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(events_file, gen, err, context);
}

void report_event_references(error_handler& err, scenario_building_context& context) {
	auto const file_name = err.file_name;
	bool compiled = true;
	while(compiled) {
		compiled = resolve_pending(country_events, err, context);
		compiled = resolve_pending(province_events, err, context) || compiled;
	}
	check_unfired(country_events, err, context);
	check_unfired(province_events, err, context);
	err.file_name = file_name;
	report_registry(context.map_of_national_events, err);
	report_registry(context.map_of_provincial_events, err);
}

} // namespace parsers
