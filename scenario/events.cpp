// Events: the events files, the event number registry, options, pictures and the pass that
// compiles every event fired by number in the slots of its first reference.
#include "scenario/events.hpp"

#include <string>

#include "core/state.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "parsing/text/block_parser.hpp"
#include "platform/code_pages.hpp"
#include "script/effect_codes.hpp"
#include "script/effect_compiler.hpp"
#include "script/effect_parser.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger_compiler.hpp"

namespace parsers {

namespace {

using trigger::slot_contents;

constexpr auto duplicate_event = make_report("More than one event given id ", report::name, " (", report::file, ")\n");
constexpr auto too_many_options = make_report("Event given too many options (", report::file, " line ", report::line, ")\n");
constexpr auto option_without_name = make_report("Event with an option with no name (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_issue_group = make_report("Invalid issue group ", report::name, " (", report::file, " line ", report::line, ")\n");
// Has no file or line, since these reports are made after the event files have been read and such
// a number has no definition to point at.
constexpr auto referenced_not_defined = make_report("Event id: ", report::name, " referenced but never defined. \n");
constexpr auto defined_not_triggered = make_report("Event id: ", report::name, " defined but never triggered. \n");
constexpr auto no_event_row = make_report("no more events of this kind can be created; event ", report::name,
	" is left without one (", report::file, ", line ", report::line, ")\n");

// ---- the first look at a block ----

void skip_value(scanned_event_header&, std::string_view, association_type, std::string_view, error_handler&, int32_t) { }
// A group has to be consumed by its handler, otherwise the scan would take the inner keys for keys
// of the event. A plain value needs no such step, so skip_value is empty.
void skip_group(scanned_event_header&, std::string_view, token_generator& gen, error_handler&, int32_t) {
	gen.discard_group();
}

// Picks out the two keys that decide how an event is handled and passes over the rest. Nothing is
// compiled, so the scan needs no slots and can run before it is known who fires the event.
inline constexpr auto event_header_block = make_block<scanned_event_header, scenario_building_context>(
	field<&scanned_event_header::id>("id"), field<&scanned_event_header::is_triggered_only>("is_triggered_only"),
	any_value<&skip_value>(), any_group<&skip_group>());

// ---- the full parse ----

void set_title(parsed_event& e, std::string_view text, event_building_context& context) {
	e.title = context.outer.state.add_key_win1252(text);
}
void set_desc(parsed_event& e, std::string_view text, event_building_context& context) {
	e.desc = context.outer.state.add_key_win1252(text);
}
// The condition is compiled for the slots held by the context: the fixed ones for a free event, or
// those of the first reference for an event fired by number. The same block can therefore compile
// differently in the two cases.
void read_trigger(parsed_event& e, token_generator& gen, error_handler& err, int32_t, event_building_context& context) {
	trigger_building_context t(context.outer, context.main_slot, context.this_slot, context.from_slot);
	e.trigger = make_trigger(gen, err, t);
}
void read_mtth(parsed_event& e, token_generator& gen, error_handler& err, int32_t, event_building_context& context) {
	trigger_building_context t(context.outer, context.main_slot, context.this_slot, context.from_slot);
	e.mtth = make_value_modifier(gen, err, t);
}
// Every immediate block is compiled; the first one is kept.
void read_immediate(parsed_event& e, token_generator& gen, error_handler& err, int32_t, event_building_context& context) {
	// in_event has to be set before make_effect, because the compiler reads the script during that
	// call.
	effect_building_context c(context.outer, context.main_slot, context.this_slot, context.from_slot);
	c.in_event = true;
	auto const key = make_effect(gen, err, c);
	if(!e.immediate)
		e.immediate = key;
}
// The option is read and compiled before add_option looks at the count, so the generator moves
// past the block even when the option is then turned away.
void read_option(parsed_event& e, token_generator& gen, error_handler& err, int32_t line, event_building_context& context) {
	e.add_option(make_event_option(gen, err, context), err, line, context);
}
// Without a picture of its own an event shows the fallback picture.
void finish_event(parsed_event& e, event_building_context& context) {
	// Runs when the block has ended, so the picture key may stand anywhere in the event.
	if(!e.picture) {
		// A missing picture is allowed, so reports made while looking up the fallback go to a
		// local handler that is dropped here.
		error_handler unused;
		e.set_picture("", unused, 0, context);
	}
}

// is_triggered_only is ignored here because scan_event_block has already acted on it. The texts,
// picture, trigger, effects and options are gathered in one parsed_event, and the choice of table
// is left to the caller.
inline constexpr auto event_block = make_block<parsed_event, event_building_context>(field<&parsed_event::id>("id"),
	value<&set_title>("title"), value<&set_desc>("desc"), value<&parsed_event::set_picture>("picture"),
	field<&parsed_event::is_major>("major"), field<&parsed_event::fire_only_once>("fire_only_once"),
	field<&parsed_event::allow_multiple_instances>("allow_multiple_instances"),
	value<&parsed_event::set_issue_group>("issue_group"), ignore_value("is_triggered_only"), ignore_value("news"),
	ignore_value("election"), ignore_value("news_title"), ignore_value("news_picture"), ignore_value("news_desc_long"),
	ignore_value("news_desc_short"), ignore_value("news_desc_medium"), group_reader<&read_trigger>("trigger"),
	group_reader<&read_mtth>("mean_time_to_happen"), group_reader<&read_immediate>("immediate"),
	group_reader<&read_option>("option"), finish<&finish_event>());

// ---- rows ----

template<typename kind>
void copy_common(kind& rows, auto id, parsed_event const& e) {
	// These four columns exist in each of the four event tables; the id type varies with the
	// table. The option array is copied whole, including its unfilled places.
	rows.name[id] = e.title;
	rows.description[id] = e.desc;
	rows.immediate_effect[id] = e.immediate;
	rows.options[id] = e.options;
}

// The trigger has no column here: the caller passes it to set_on_action_conditions instead.
void to_national_event(sys::state& s, dcon::national_event_id id, parsed_event const& e) {
	auto& rows = s.container.national_event;
	copy_common(rows, id, e);
	rows.is_major.set(id, e.is_major);
	rows.image[id] = e.picture;
	rows.allow_multiple_instances.set(id, e.allow_multiple_instances);
}
void to_provincial_event(sys::state& s, dcon::provincial_event_id id, parsed_event const& e) {
	copy_common(s.container.provincial_event, id, e);
}
// A free event carries its own trigger and mean time, since no script needs to name it. The number
// from the file is kept in legacy_id, as the row's own id is assigned separately.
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
// Province events store neither the picture nor the major flag, though both are parsed.
void to_free_provincial_event(sys::state& s, dcon::free_provincial_event_id id, parsed_event const& e) {
	auto& rows = s.container.free_provincial_event;
	copy_common(rows, id, e);
	rows.only_once.set(id, e.fire_only_once);
	rows.trigger[id] = e.trigger;
	rows.mtth[id] = e.mtth;
}

// What differs between country and province events.
struct event_kind {
	// A pointer to member, so that make_event and resolve_pending can work on either registry
	// without knowing which.
	ordered_map<int32_t, pending_event> scenario_building_context::*registry;
	// Used for free events only; an event fired by number takes its slots from its registry entry.
	slot_contents free_main;
	slot_contents free_this;
	// Makes the free event row of a parsed block; false when the kind is full.
	bool (*make_free)(sys::state&, parsed_event const&);
	// Makes a fixed event row; 0 when the kind is full.
	uint16_t (*make_fixed)(sys::state&);
	// Takes the raw number because the two kinds have different id types; each entry below turns
	// it back into its own.
	void (*fill_fixed)(sys::state&, uint16_t id, parsed_event const&);
	char const* free_kind_name;
};

constexpr event_kind country_events{&scenario_building_context::map_of_national_events, slot_contents::nation, slot_contents::nation,
	[](sys::state& s, parsed_event const& e) {
		// The id is unset when the table is full, so it is tested before the row is filled.
		auto const id = s.container.create_free_national_event();
		if(id)
			to_free_national_event(s, id, e);
		return bool(id);
	},
	[](sys::state& s) { return s.container.create_national_event().value; },
	[](sys::state& s, uint16_t id, parsed_event const& e) {
		to_national_event(s, dcon::national_event_id(id), e);
		// Runs after the row has been filled, and passes on the trigger together with the issue
		// group. The province version has no issue group to pass.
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
	// Two copies are taken at the start of the block: one is kept for a later compilation, the
	// other runs ahead to read the header. gen itself has not moved yet. resolve_pending reads
	// from the kept copy long after this call, so whatever it refers to must last until then.
	auto const start = gen;
	auto scan = gen;
	auto const header = scan_event_block(scan, err, context);
	auto& registry = context.*kind.registry;
	// The number may already be registered because a script fired it before its definition was
	// read. Such an entry exists but is not defined yet, and is completed here instead of being
	// taken for a duplicate.
	auto [entry, inserted] = registry.try_emplace(header.id, pending_event{});
	if(!inserted && entry->defined) {
		err.error(duplicate_event, std::to_string(header.id), line);
	} else {
		entry->source_file = err.file_name;
		entry->generator_state = start;
		entry->defined = true;
		// True when this block is the first mention of the number and the event may happen by
		// itself. If event 100 was fired earlier in the scripts, inserted is false, so it gets a
		// free row now and can also get a fixed row in resolve_pending.
		entry->free_only = inserted && !header.is_triggered_only;
	}
	// Compilation waits until the slots of the first reference are known. gen jumps to where the
	// scan ended, which steps over the block without reading it again.
	if(header.is_triggered_only) {
		gen = scan;
		return;
	}
	// Nobody fires a free event, so its from slot is empty.
	event_building_context event_context{context, kind.free_main, kind.free_this, slot_contents::empty};
	// Reads the block a second time, from its start, and leaves gen behind its end.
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
		// Four kinds of entry are passed over: those already compiled, those without a definition,
		// events that are only free, and those with an empty main slot, which no reference has
		// filled in.
		if(entry.resolved || !entry.defined || entry.free_only || entry.main_slot == slot_contents::empty)
			continue;
		// Set before the compilation, so an event whose own script fires it again is not compiled
		// a second time.
		entry.resolved = true;
		compiled = true;
		// The generator comes from another file than the one last read, so the name is set for the
		// reports to point at the right source.
		err.file_name = entry.source_file + " [pending]";
		// An entry can already have its row, and then that id must be kept. A new row is made only
		// where none was assigned.
		if(entry.id == 0) {
			entry.id = kind.make_fixed(context.state);
			if(entry.id == 0) {
				err.error(no_event_row, std::to_string(registry.at_position(i).first), 0);
				// The entry stays marked as resolved, so the loop in report_event_references does
				// not try it again.
				continue;
			}
		}
		// What is needed from the entry is copied before parse_event, which may add entries to the
		// registry and leave the reference dangling.
		auto gen = entry.generator_state;
		uint16_t const id = entry.id;
		event_building_context event_context{context, entry.main_slot, entry.this_slot, entry.from_slot};
		auto const parsed = parse_event(gen, err, event_context);
		kind.fill_fixed(context.state, id, parsed);
		// With 10 entries at the start and an eleventh added by compiling position 3, the scan
		// stops. The caller's next scan starts from position 0 and passes over position 3, which
		// is already resolved.
		if(registry.size() > size_at_start)
			break;
	}
	return compiled;
}

// Meaningful only once no more events are being compiled, as each compilation may still reference
// further numbers. Events that are only free are left out because they need no reference.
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

// "<name>.tga" when one of the names with the extensions exists in the folder, else the fallback.
std::string picture_file(fs::folder const& folder, std::string_view name, std::array<char const*, 3> const& extensions,
	std::string_view fallback) {
	auto const wide = text::narrow_to_wide(name);
	for(auto const* extension : extensions) {
		// Whichever extension is found, the returned name ends in .tga: if only "war.dds" exists,
		// the result is still "war.tga". The order of the extensions therefore affects the search
		// but not the result.
		if(fs::find_file(folder, wide + text::narrow_to_wide(extension)))
			return std::string(name) + ".tga";
	}
	return std::string(fallback);
}

} // namespace

// ---- parsed_event ----

void parsed_event::add_option(sys::event_option option, error_handler& err, int32_t line, event_building_context& context) {
	// The array has a fixed size; a surplus option is reported and dropped, and those already
	// stored stay.
	if(option_count >= int32_t(sys::max_event_options)) {
		err.error(too_many_options, "", line);
		return;
	}
	// An option without a name is accepted as long as it has an effect. With neither, it gets a
	// placeholder name and still takes a place in the list.
	if(!option.name && !option.effect) {
		option.name = context.outer.state.add_key_utf8("bramo_option_no_name");
		err.warning(option_without_name, "", line);
	}
	// option_count is both the number of stored options and the next free position, so the filled
	// places run without gaps from 0.
	options[size_t(option_count)] = option;
	++option_count;
}

void parsed_event::set_issue_group(std::string_view name, error_handler& err, int32_t line, event_building_context& context) {
	// An unknown name is reported and leaves the issue group as it was.
	if(auto const* issue = context.outer.map_of_issue_names.find(name))
		issue_group = *issue;
	else
		err.error(invalid_issue_group, name, line);
}

void parsed_event::set_picture(std::string_view name, error_handler& err, int32_t line, event_building_context& context) {
	auto const root = fs::root_folder(context.outer.state.file_roots);
	auto const folder = fs::subfolder(fs::subfolder(fs::subfolder(root, "gfx"), "pictures"), "events");
	// The folder object serves to test which file exists, while the sprite is registered under the
	// path as text. Both must name the same directory.
	picture = register_picture_sprite("gfx\\pictures\\events\\" + find_event_picture_file(folder, name), context.outer, err, line);
}

// ---- entry points ----

scanned_event_header scan_event_block(token_generator& gen, error_handler& err, scenario_building_context& context) {
	return parse_block(event_header_block, gen, err, context);
}

parsed_event parse_event(token_generator& gen, error_handler& err, event_building_context& context) {
	return parse_block(event_block, gen, err, context);
}

// For callers that have no line from a block handler: the generator's current line stands in for
// it.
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
	// resolve_pending overwrites the file name for each event it compiles, so the caller's name is
	// saved here and put back before the final warnings.
	auto const file_name = err.file_name;
	bool compiled = true;
	while(compiled) {
		compiled = resolve_pending(country_events, err, context);
		// The call stands before the ||, so the province registry is scanned even when a country
		// event was just compiled. An event of one kind may fire one of the other, so the loop
		// ends only when neither scan compiled anything. It does end, because a scan that returns
		// true has marked at least one more entry as resolved.
		compiled = resolve_pending(province_events, err, context) || compiled;
	}
	err.file_name = file_name;
	report_registry(context.map_of_national_events, err);
	report_registry(context.map_of_provincial_events, err);
}

sys::event_option make_event_option(token_generator& gen, error_handler& err, event_building_context& context) {
	effect_building_context c(context.outer, context.main_slot, context.this_slot, context.from_slot);
	c.in_event = true;
	// The option is one generic scope whose limit word a top-level `limit` fills.
	c.compiled_effect = {uint16_t(effect::scope_code::generic_scope | effect::scope_has_limit), 0, 0};
	// Word 0 is the scope code, word 1 its size and word 2 the limit, so a limit found at the top
	// of the option goes to index 2.
	c.limit_position = 2;
	// The handler may already hold errors from earlier blocks, so only a rise in the count shows
	// that this option has failed.
	size_t const errors_before = err.errors().size();
	auto const option = parse_event_option(gen, err, c);
	// Built with an unset effect, so the early returns below still hand back the name and the
	// chance.
	sys::event_option result{option.name, option.ai_chance, dcon::effect_key{}};
	auto& w = c.compiled_effect;
	// Must come before the size is stored, since a larger count would be cut short when narrowed
	// to 16 bits.
	if(w.size() >= 0xFFFF) {
		err.error(make_report("effect ", report::name, " is ", std::string_view(std::to_string(w.size())),
					  " cells big, which exceeds 64 KB bytecode limit (", report::file, ")\n"),
			context.outer.state.to_string_view(option.name), 0);
		return result;
	}
	// The size leaves out word 0: an option with nothing but its three opening words stores 2. It
	// can be filled in only now, when the option's script has been added.
	w[1] = uint16_t(w.size() - 1);
	// An option whose script had errors runs nothing.
	if(err.errors().size() != errors_before)
		return result;
	result.effect = finish_effect(err, c);
	return result;
}

std::string find_event_picture_file(fs::folder const& folder, std::string_view name) {
	return picture_file(folder, name, {".tga", ".dds", ".png"}, "GFX_event_no_image.tga");
}

dcon::gfx_object_id register_picture_sprite(std::string_view path, scenario_building_context& context, error_handler& err,
	int32_t line) {
	// The collapsed path is the key for both lookup and registration, so spellings that differ
	// only in doubled backslashes share one sprite.
	auto const collapsed = fs::collapse_double_backslashes(path);
	auto& gfx_context = context.gfx_context;
	// A picture used by several events is registered once and its id reused.
	if(auto it = gfx_context.map_of_names.find(collapsed); it != gfx_context.map_of_names.end())
		return it->second;
	gfx_object sprite;
	sprite.name = collapsed;
	sprite.texture_file_1 = collapsed;
	sprite.texture_file_1_line = line;
	auto const registered = register_gfx_object(sprite, gfx_context, err, line);
	if(!registered.object)
		return dcon::gfx_object_id{};
	// The id is read back by name, so this relies on register_gfx_object having entered the sprite
	// in map_of_names under the collapsed path.
	return gfx_context.map_of_names.find(collapsed)->second;
}

// Differs from the event search in trying .dds before .tga and in its fallback picture.
std::string find_decision_picture_file(fs::folder const& folder, std::string_view name) {
	return picture_file(folder, name, {".dds", ".tga", ".png"}, "noimage.tga");
}

} // namespace parsers
