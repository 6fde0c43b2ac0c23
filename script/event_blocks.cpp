// Event blocks: the parse of one block in given slots, its options and picture, the rows it fills,
// and inline events, which are compiled where an effect writes them.
#include "script/event_blocks.hpp"
#include "platform/file_system.hpp"

#include <string>

#include "core/state.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "parsing/text/block_parser.hpp"
#include "platform/code_pages.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/handlers.hpp"
#include "script/effect/parser.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger/compiler.hpp"
#include "core/interface/ui_definitions.hpp"

namespace parsers {

namespace {

using trigger::slot_contents;

constexpr auto too_many_options = make_report("Event given too many options (", report::file, " line ", report::line, ")\n");
constexpr auto option_without_name = make_report("Event with an option with no name (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_issue_group = make_report("Invalid issue group ", report::name, " (", report::file, " line ", report::line, ")\n");
// The name slot carries the effect key (kind.key), so the message tells which inline kind ran out
// of rows.
constexpr auto no_inline_event_row = make_report("no more events of this kind can be created; the ", report::name,
	" block is left without one (", report::file, ", line ", report::line, ")\n");

// "<name>.tga" when one of the names with the extensions exists in the folder, else the fallback.
std::string picture_file(fs::folder const& folder, std::string_view name, std::array<char const*, 3> const& extensions,
	std::string_view fallback, known_files const* known) {
	// The lookup works on wide file names, while the result is built from the narrow name. Which
	// extension matches makes no difference to the result: with "war.dds" in the folder, ".tga"
	// misses, ".dds" hits, and "war.tga" is returned.
	auto const wide = text::narrow_to_wide(name);
	for(auto const* extension : extensions) {
		auto const file = wide + text::narrow_to_wide(extension);
		// With `known` the answer comes from that record; without it each extension is looked up
		// in the folder itself.
		if(known ? known->exists(folder, file) : fs::find_file(folder, file).has_value())
			return std::string(name) + ".tga";
	}
	return std::string(fallback);
}

// "<name>.tga" when the folder holds the picture as .tga, .dds or .png, else "GFX_event_no_image.tga".
std::string find_event_picture_file(fs::folder const& folder, std::string_view name, known_files const* known) {
	return picture_file(folder, name, {".tga", ".dds", ".png"}, "GFX_event_no_image.tga", known);
}

// A check stores no text, so the title keeps its null key there; set_desc does the same.
void set_title(parsed_event& e, std::string_view text, event_building_context& context) {
	if(!context.outer.checking_only)
		e.title = context.outer.state.add_key_win1252(text);
}
void set_desc(parsed_event& e, std::string_view text, event_building_context& context) {
	if(!context.outer.checking_only)
		e.desc = context.outer.state.add_key_win1252(text);
}

// Appends an option; past the eighteenth it is reported and dropped.
void add_option(parsed_event& e, sys::event_option option, error_handler& err, int32_t line, event_building_context& context) {
	// option_count is also the index of the next free slot, so this test has to come before the
	// write below. With eighteen slots, a count of 17 fills the last one and a count of 18 is
	// turned away.
	if(e.option_count >= int32_t(sys::max_event_options)) {
		err.error(too_many_options, "", line);
		return;
	}
	// The placeholder goes to an option with neither name nor effect. One with an effect but no
	// name is stored as it is, and so is one with a name but no effect.
	if(!option.name && !option.effect && !context.outer.checking_only) {
		option.name = context.outer.state.add_key_utf8("bramo_option_no_name");
		err.warning(option_without_name, "", line);
	}
	// Options are packed in script order from slot 0, so slots 0 to option_count - 1 are the
	// filled ones.
	e.options[size_t(e.option_count)] = option;
	++e.option_count;
}

// An unknown name is reported and the field keeps what it held; the rest of the block is still
// parsed.
void set_issue_group(parsed_event& e, std::string_view name, error_handler& err, int32_t line, event_building_context& context) {
	if(auto const* issue = context.outer.map_of_issue_names.find(name))
		e.issue_group = *issue;
	else
		err.error(invalid_issue_group, name, line);
}

void set_picture(parsed_event& e, std::string_view name, error_handler& err, int32_t line, event_building_context& context) {
	// Leaves before any folder lookup or sprite registration. The picture then stays null in a
	// check, and the second call from finish_event returns here as well.
	if(context.outer.checking_only)
		return;
	auto& outer = context.outer;
	// The lambda runs on the first use of a picture name; later events with the same name get the
	// kept path without searching the folder again. `path` refers to the string inside
	// event_picture_paths, not to a copy.
	auto const& path = picture_path_of(outer.event_picture_paths, name, [&] {
		auto const root = fs::root_folder(outer.state.file_roots);
		auto const folder = fs::subfolder(fs::subfolder(fs::subfolder(root, "gfx"), "pictures"), "events");
		// The collapse happens before the path is kept, which is what allows the call below to use
		// the variant for collapsed paths.
		return fs::collapse_double_backslashes("gfx\\pictures\\events\\" + find_event_picture_file(folder, name, &outer.event_pictures));
	});
	e.picture = register_collapsed_picture_sprite(path, outer, err, line);
}

// Compiled in the event's own three slots. A second trigger block replaces the key of the first,
// unlike read_immediate, which keeps the earlier one.
void read_trigger(parsed_event& e, token_generator& gen, error_handler& err, int32_t, event_building_context& context) {
	trigger_building_context t(context.outer, context.main_slot, context.this_slot, context.from_slot);
	e.trigger = make_trigger(gen, err, t);
}
// Takes the same slots as the trigger, and here too the last block in the event wins.
void read_mtth(parsed_event& e, token_generator& gen, error_handler& err, int32_t, event_building_context& context) {
	trigger_building_context t(context.outer, context.main_slot, context.this_slot, context.from_slot);
	e.mtth = make_value_modifier(gen, err, t);
}
// Every immediate block is compiled; the first one is kept.
void read_immediate(parsed_event& e, token_generator& gen, error_handler& err, int32_t, event_building_context& context) {
	// Each block gets a fresh context, so words of one immediate block can't run into those of the
	// next. in_event has to be set before make_effect compiles the block.
	effect_building_context c(context.outer, context.main_slot, context.this_slot, context.from_slot);
	c.in_event = true;
	auto const key = make_effect(gen, err, c);
	// The test is on the key, not on a block count: a first block that yields a null key leaves
	// the place open for the next one.
	if(!e.immediate)
		e.immediate = key;
}
// The option is compiled before add_option checks the count. A surplus option therefore still has
// its script errors reported and its block read to the end before it is dropped.
void read_option(parsed_event& e, token_generator& gen, error_handler& err, int32_t line, event_building_context& context) {
	add_option(e, make_event_option(gen, err, context), err, line, context);
}
// Without a picture of its own an event shows the fallback picture.
void finish_event(parsed_event& e, event_building_context& context) {
	// This has to wait until the whole block is read, since `picture` may stand anywhere in it.
	// Messages about the fallback go to a local handler and vanish with it, because the script's
	// writer did not ask for that picture.
	if(!e.picture) {
		error_handler unused;
		set_picture(e, "", unused, 0, context);
	}
}

// Keys under ignore_value are accepted but leave nothing in parsed_event. The group readers
// compile their nested blocks as they are met, so the order in the script decides which repeated
// block comes first.
inline constexpr auto event_block = make_block<parsed_event, event_building_context>(field<&parsed_event::id>("id"),
	value<&set_title>("title"), value<&set_desc>("desc"), value<&set_picture>("picture"),
	field<&parsed_event::is_major>("major"), field<&parsed_event::fire_only_once>("fire_only_once"),
	field<&parsed_event::allow_multiple_instances>("allow_multiple_instances"),
	value<&set_issue_group>("issue_group"), ignore_value("is_triggered_only"), ignore_value("news"),
	ignore_value("election"), ignore_value("news_title"), ignore_value("news_picture"), ignore_value("news_desc_long"),
	ignore_value("news_desc_short"), ignore_value("news_desc_medium"), group_reader<&read_trigger>("trigger"),
	group_reader<&read_mtth>("mean_time_to_happen"), group_reader<&read_immediate>("immediate"),
	group_reader<&read_option>("option"), finish<&finish_event>());

// All that differs between the two inline event effects; compile_inline_event does the shared work
// from one of these rows.
struct inline_kind {
	std::string_view key;
	slot_contents event_slot;       // the new event's main and this slots
	// Null when the main slot has no codes at all; otherwise the table is asked for the this
	// slot's code, where a negative value means none.
	keyword_forms::by_kind const* (*codes)(slot_contents main, bool delayed); // the codes that fire it
	uint16_t (*make_row)(sys::state&, parsed_event const&); // 0 when the kind is full
};

constexpr inline_kind inline_country_event{"lambda_country_event", slot_contents::nation, &country_event_codes, [](sys::state& s, parsed_event const& e) -> uint16_t {
		// The row is filled only under a valid id. A failed creation passes on the null id's
		// value, 0, which compile_inline_event reports.
		auto const id = s.container.create_national_event();
		if(id)
			to_national_event(s, id, e);
		return id.value;
	}};
constexpr inline_kind inline_province_event{"lambda_province_event", slot_contents::province, &province_event_codes,
	[](sys::state& s, parsed_event const& e) -> uint16_t {
		auto const id = s.container.create_provincial_event();
		if(id)
			to_provincial_event(s, id, e);
		return id.value;
	}};

// compile_inline_event pushes one payload word, the event id, after the code. If one of these
// codes had another size, a reader stepping by data_sizes would take the wrong word for the next
// effect, so the build stops here instead.
static_assert(effect::data_sizes[effect::country_event_immediate_this_nation] == 1 &&
	effect::data_sizes[effect::country_event_immediate_this_state] == 1 &&
	effect::data_sizes[effect::country_event_immediate_province_this_nation] == 1 &&
	effect::data_sizes[effect::country_event_immediate_province_this_pop] == 1 &&
	effect::data_sizes[effect::province_event_immediate_this_nation] == 1 &&
	effect::data_sizes[effect::province_event_immediate_this_pop] == 1);

void compile_inline_event(inline_kind const& kind, token_generator& gen, error_handler& err, effect_building_context& context) {
	// Taken before the parse, which moves the generator to the end of the block; the errors below
	// then point at its start.
	int32_t const line = gen.current_line;
	// The new event's from slot is the this slot of the surrounding effect. In a province effect
	// whose this slot is a nation, lambda_country_event is compiled with nation as main, this and
	// from.
	event_building_context event_context{context.outer, kind.event_slot, kind.event_slot, context.this_slot};
	auto const parsed = parse_event(gen, err, event_context);
	// The row is made whatever the slots: the event exists even when nothing can fire it from here.
	// A check makes none; the id it compiles is dropped with the words.
	uint16_t const id = context.outer.checking_only ? uint16_t(1) : kind.make_row(context.outer.state, parsed);
	// `false` asks for the codes that fire at once. A main slot without codes and a this slot
	// without one both end as a negative code and share one error.
	auto const* const codes = kind.codes(context.main_slot, false);
	int16_t const code = codes ? codes->of(context.this_slot) : int16_t(-1);
	if(code < 0) {
		err.error(make_report(kind.key, " effect used in an incorrect scope type ", trigger::slot_contents_name(context.main_slot),
					  " (", report::file, ")\n"),
			"", line);
		return;
	}
	if(id == 0) {
		err.error(no_inline_event_row, kind.key, line);
		return;
	}
	// Both words are pushed together after the last early return, so a failed inline event leaves
	// the surrounding effect's words as they were.
	context.compiled_effect.push_back(uint16_t(code));
	context.compiled_effect.push_back(id);
}


} // namespace

parsed_event parse_event(token_generator& gen, error_handler& err, event_building_context& context) {
	return parse_block(event_block, gen, err, context);
}

sys::event_option make_event_option(token_generator& gen, error_handler& err, event_building_context& context) {
	effect_building_context c(context.outer, context.main_slot, context.this_slot, context.from_slot);
	c.in_event = true;
	// The option is one generic scope whose limit word a top-level `limit` fills.
	c.compiled_effect = {uint16_t(effect::generic_scope | effect::scope_has_limit), 0, 0};
	// Word 0 is the scope code, word 1 the size, word 2 the limit, both still 0 here.
	c.limit_position = 2;
	// The handler is shared with the rest of the script, so the count is compared before and after
	// to see errors of this option alone.
	auto const errors_before = err.unsound_error_count();
	auto const option = parse_event_option(gen, err, c);
	// The effect starts as null, so each early return below still hands back the option's name and
	// AI chance, without an effect.
	sys::event_option result{option.name, option.ai_chance, dcon::effect_key{}};
	auto& w = c.compiled_effect;
	// The size has to fit the 16-bit word written below, so this test comes first.
	if(w.size() >= 0xFFFF) {
		err.error(make_report("effect ", report::name, " is ", std::string_view(std::to_string(w.size())),
					  " cells big, which exceeds 64 KB bytecode limit (", report::file, ")\n"),
			context.outer.state.to_string_view(option.name), 0);
		return result;
	}
	// The size counts itself but not the code: the three starting words alone give 2, and four
	// more words give 6.
	w[1] = uint16_t(w.size() - 1);
	// An option whose script had errors runs nothing; a group nested too deeply is skipped alone
	// (said once), as in a condition, and the rest of the option runs.
	if(err.unsound_error_count() != errors_before)
		return result;
	result.effect = finish_effect(err, c);
	return result;
}

void to_national_event(sys::state& s, dcon::national_event_id id, parsed_event const& e) {
	auto& rows = s.container.national_event;
	copy_common(rows, id, e);
	rows.is_major.set(id, e.is_major);
	rows.image[id] = e.picture;
	rows.allow_multiple_instances.set(id, e.allow_multiple_instances);
}
// Province rows take the common fields alone; the picture and the major flag of the block are not
// kept.
void to_provincial_event(sys::state& s, dcon::provincial_event_id id, parsed_event const& e) {
	copy_common(s.container.provincial_event, id, e);
}

void compile_effect_lambda_country_event(token_generator& gen, error_handler& err, effect_building_context& context) {
	compile_inline_event(inline_country_event, gen, err, context);
}
void compile_effect_lambda_province_event(token_generator& gen, error_handler& err, effect_building_context& context) {
	compile_inline_event(inline_province_event, gen, err, context);
}

std::string find_decision_picture_file(fs::folder const& folder, std::string_view name, known_files const* known) {
	return picture_file(folder, name, {".dds", ".tga", ".png"}, "noimage.tga", known);
}

// Collapsing first makes two spellings of one path, with single or doubled backslashes, share one
// sprite.
dcon::gfx_object_id register_picture_sprite(std::string_view path, scenario_building_context& context, error_handler& err,
	int32_t line) {
	return register_collapsed_picture_sprite(fs::collapse_double_backslashes(path), context, err, line);
}

dcon::gfx_object_id register_collapsed_picture_sprite(std::string const& collapsed, scenario_building_context& context,
	error_handler& err, int32_t line) {
	auto& gfx_context = context.gfx_context;
	// The path doubles as the sprite's name, so a picture used before is found here and nothing is
	// registered twice. `line` matters on first use alone.
	if(auto it = gfx_context.map_of_names.find(collapsed); it != gfx_context.map_of_names.end())
		return it->second;
	gfx_object sprite;
	sprite.name = collapsed;
	sprite.texture_file_1 = collapsed;
	sprite.texture_file_1_line = line;
	auto const registered = register_gfx_object(sprite, gfx_context, err, line);
	if(!registered.object)
		return dcon::gfx_object_id{};
	// Counts on register_gfx_object having entered the sprite under its name whenever it returns
	// an object.
	return gfx_context.map_of_names.find(collapsed)->second;
}

} // namespace parsers
