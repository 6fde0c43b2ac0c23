// Decisions: the decisions files, each decision's row, its compiled conditions, effect, weight and picture.
#include <string>
#include "platform/file_system.hpp"

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "platform/code_pages.hpp"
#include "scenario/scripted/events.hpp"
#include "scenario/politics/politics_support.hpp"
#include "script/effect/compiler.hpp"
#include "script/script_definitions.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {

// Turns decisions files into rows of the decision table. parse_decisions_file accepts the two list
// groups, make_decision creates a row for each named group inside them, and decision_block fills
// that row from the body. decision_context carries the row's id with the build context, so each
// reader can compile its block and pass the resulting key to the setter that stores it. A picture
// named in the body is settled during that parse; if the row still has no image afterwards, one is
// looked up under the decision's own name.
struct decision_context {
	scenario_building_context& outer;
	dcon::decision_id id;
};

void make_decision(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void parse_decision(token_generator& gen, error_handler& err, decision_context& context);
void parse_decision_list(token_generator& gen, error_handler& err, scenario_building_context& context);

// The setters are declared here because the readers and the key table name them before their
// bodies appear, in the unnamed namespace reopened further down.
void set_decision_potential(dcon::trigger_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_allow(dcon::trigger_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_effect(dcon::effect_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_ai_will_do(dcon::value_modifier_key key, error_handler& err, int32_t line, decision_context& context);
void set_decision_picture(decision_context& context, std::string_view name, error_handler& err, int32_t line);

using trigger::slot_contents;

// None of the four texts for empty blocks uses a name, which is why the setters pass an empty one;
// the file and line alone place the warning.
constexpr auto empty_potential = make_report("Empty potential for decision is implicit already (", report::file, " line ",
	report::line, ")\n");
constexpr auto empty_allow = make_report("Empty allow for decision is implicit already (", report::file, " line ", report::line,
	")\n");
constexpr auto empty_effect = make_report("Empty effect for decision is implicit already (", report::file, " line ", report::line,
	")\n");
constexpr auto empty_ai_will_do = make_report("Empty ai_will_do for decision is implicit already (", report::file, " line ",
	report::line, ")\n");
constexpr auto missing_picture = make_report("Picture ", report::name, " does not exist ", " (", report::file, ")\n");

// Has to name the same folder as the "gfx\\pictures\\decisions\\" prefix of the sprite paths:
// files are looked for here but registered under that text.
fs::folder decision_picture_folder(sys::state const& s) {
	auto const root = fs::root_folder(s.file_roots);
	return fs::subfolder(fs::subfolder(fs::subfolder(root, "gfx"), "pictures"), "decisions");
}

// Every block of a decision is compiled for a nation in the main and this slots.
void read_potential(decision_context& context, token_generator& gen, error_handler& err, int32_t line) {
	set_decision_potential(make_decision_trigger(gen, err, context), err, line, context);
}
void read_allow(decision_context& context, token_generator& gen, error_handler& err, int32_t line) {
	set_decision_allow(make_decision_trigger(gen, err, context), err, line, context);
}
void read_effect(decision_context& context, token_generator& gen, error_handler& err, int32_t line) {
	// The last slot is from. It stays empty because a decision has no second party, so main and
	// this are both the deciding nation.
	effect_building_context c(context.outer, slot_contents::nation, slot_contents::nation, slot_contents::empty);
	set_decision_effect(make_effect(gen, err, c), err, line, context);
}
void read_ai_will_do(decision_context& context, token_generator& gen, error_handler& err, int32_t line) {
	trigger_building_context t(context.outer, slot_contents::nation, slot_contents::nation, slot_contents::empty);
	set_decision_ai_will_do(make_value_modifier(gen, err, t), err, line, context);
}

// The news and alert keys are listed so that they are accepted, and their values are dropped.
inline constexpr auto decision_block = make_block<no_result, decision_context>(value<&set_decision_picture>("picture"),
	ignore_value("news"), ignore_value("alert"), ignore_value("news_title"), ignore_value("news_picture"),
	ignore_value("news_desc_long"), ignore_value("news_desc_medium"), ignore_value("news_desc_short"),
	group_reader<&read_potential>("potential"), group_reader<&read_allow>("allow"), group_reader<&read_effect>("effect"),
	group_reader<&read_ai_will_do>("ai_will_do"));

inline constexpr auto decision_list = make_block<no_result, scenario_building_context>(any_group<&make_decision>());

// Both lists share one handler and one table, and nothing in a row records which list it came
// from.
inline constexpr auto decisions_file = make_block<no_result, scenario_building_context>(
	group<&parse_decision_list>("political_decisions"), group<&parse_decision_list>("diplomatic_decisions"));

auto& decision_rows(decision_context& context) {
	return context.outer.state.container.decision;
}

void make_decision(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	auto& state = context.state;
	auto& c = state.container;
	// Checked before any row or text key is made. A decision that finds the table full has its
	// whole body skipped, so that reading goes on at the next decision.
	if(!has_room_for(err, c.decision_size(), c.decision.capacity, "decisions", name, line)) {
		gen.discard_group();
		return;
	}
	auto const id = c.create_decision();
	// The text keys derive from the decision's name: a decision called build_canal gets
	// build_canal_title and build_canal_desc.
	c.decision.name[id] = state.add_key_win1252(joined(name, "_title"));
	c.decision.description[id] = state.add_key_win1252(joined(name, "_desc"));
	decision_context decision{context, id};
	parse_decision(gen, err, decision);
	// Has to follow the parse, since the picture key may stand anywhere in the body. It covers a
	// body without that key and also one whose named picture was not found.
	if(!c.decision.image[id]) {
		auto const file = find_decision_picture_file(decision_picture_folder(state), name, &context.decision_pictures);
		c.decision.image[id] = register_picture_sprite("gfx\\pictures\\decisions\\" + file, context, err, line);
	}
}

void parse_decision(token_generator& gen, error_handler& err, decision_context& context) {
	(void)parse_block(decision_block, gen, err, context);
}
void parse_decision_list(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_block(decision_list, gen, err, context);
}

} // namespace
void parse_decisions_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(decisions_file, gen, err, context);
}

namespace {

// A key of 0 is a block that compiled to nothing: it changes nothing, so it is only said.
void set_decision_potential(dcon::trigger_key key, error_handler& err, int32_t line, decision_context& context) {
	// Stored before the test, so a key of 0 is written too: if a body holds two potential blocks,
	// the later one decides, even when it is empty. The other three setters work the same way.
	decision_rows(context).potential[context.id] = key;
	if(!key)
		err.warning(empty_potential, "", line);
}
void set_decision_allow(dcon::trigger_key key, error_handler& err, int32_t line, decision_context& context) {
	decision_rows(context).allow[context.id] = key;
	if(!key)
		err.warning(empty_allow, "", line);
}
void set_decision_effect(dcon::effect_key key, error_handler& err, int32_t line, decision_context& context) {
	decision_rows(context).effect[context.id] = key;
	if(!key)
		err.warning(empty_effect, "", line);
}
void set_decision_ai_will_do(dcon::value_modifier_key key, error_handler& err, int32_t line, decision_context& context) {
	decision_rows(context).ai_will_do[context.id] = key;
	if(!key)
		err.warning(empty_ai_will_do, "", line);
}

void set_decision_picture(decision_context& context, std::string_view name, error_handler& err, int32_t line) {
	auto& outer = context.outer;
	// The lookup below is passed as a callable next to the build's table of decision picture
	// paths; an empty string is its answer for a picture that has no file.
	auto const& path = picture_path_of(outer.decision_picture_paths, name, [&] {
		auto const folder = decision_picture_folder(outer.state);
		auto const wide = text::narrow_to_wide(name);
		// The extensions only decide whether the picture exists. The path returned ends in .tga
		// whichever file was found: a name canal with just canal.dds on disk gives
		// gfx\pictures\decisions\canal.tga.
		for(auto const* extension : {".dds", ".tga", ".png"})
			if(outer.decision_pictures.exists(folder, wide + text::narrow_to_wide(extension)))
				return fs::collapse_double_backslashes("gfx\\pictures\\decisions\\" + std::string(name) + ".tga");
		return std::string();
	});
	// Leaving the image unset here is what lets make_decision try the decision's own name once the
	// body is read.
	if(path.empty()) {
		err.warning(missing_picture, name, line);
		return;
	}
	decision_rows(context).image[context.id] = register_collapsed_picture_sprite(path, outer, err, line);
}

} // namespace

} // namespace parsers
