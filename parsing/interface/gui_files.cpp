// Block tables of the .gui files: guiTypes, the element parsers, script-button blocks and number pairs.
#include "parsing/interface/gui_files.hpp"

#include <string>
#include <tuple>
#include <type_traits>

#include "parsing/text/block_parser.hpp"
#include "parsing/interface/gui_keyword_values.hpp"
#include "core/interface/ui_definitions.hpp"
#include "parsing/interface/narrow_numbers.hpp"

namespace parsers {

namespace {

using ctx_t = building_gfx_context;
using ui::element_definition;

// ---- pairs ----

struct pair_result {
	gui_pair value;
	// Tells a written y from the default 0, so that pair_free can notice a number beyond the
	// second.
	bool y_given = false;
};

constexpr auto more_than_two_in_pair = make_report("More than 2 elements for pair ", report::file, " line ", report::line, "\n");

// Shared by the key y and the second bare number, so both count as a written y.
void pair_y(pair_result& r, int32_t v) {
	r.value.y = v;
	r.y_given = true;
}
// Places bare numbers by their order. For { 12 30 } the first call stores x = 12, sets pair_has_x
// and returns; the second finds the flag set and stores y = 30.
void pair_free(pair_result& r, int32_t v, error_handler& err, int32_t line, ctx_t& ctx) {
	if(!ctx.pair_has_x) {
		r.value.x = v;
		ctx.pair_has_x = true;
		return;
	}
	// A third number is reported but still replaces y: { 1 2 3 } gives x = 1 and y = 3.
	if(r.y_given)
		err.error(more_than_two_in_pair, {}, line);
	pair_y(r, v);
}
// The flag lives in the context, which outlasts the pair, so it is cleared when the block ends.
// Left set, it would send the first bare number of the next pair to y.
void pair_done(pair_result&, ctx_t& ctx) {
	ctx.pair_has_x = false;
}

// A number that is not written keeps the 0 of gui_pair, so { 7 } gives x = 7 and y = 0.
constexpr auto pair_block = make_block<pair_result, ctx_t>(
	field<at<&pair_result::value, &gui_pair::x>, &parse_checked_int>("x"), value<&pair_y, &parse_checked_int>("y"),
	free_value<&pair_free, &parse_checked_int>(), finish<&pair_done>());

// ---- projections into the element record ----

template<auto... m>
inline constexpr auto def_at = at<&parsed_gui_element::definition, m...>;
// Path to a member of one kind's data: the definition, its data, the kind's part of that data,
// then the member. Helpers such as image_at fix the kind so that the tables name just the member.
template<auto kind, auto m>
inline constexpr auto data_at = at<&parsed_gui_element::definition, &element_definition::data, kind, m>;
inline constexpr auto definition = &parsed_gui_element::definition;

// A pair stored into two 16-bit fields of the record.
template<auto x, auto y>
void store_pair(parsed_gui_element& r, gui_pair p, error_handler& err, int32_t line) {
	using field_t = std::remove_reference_t<decltype(project<x>(r))>;
	// Both numbers are narrowed to the type of the x field, so x and y must name fields of the
	// same type.
	project<x>(r) = keep_low_bits<field_t>(p.x, err, line);
	project<y>(r) = keep_low_bits<field_t>(p.y, err, line);
}
// Adds to what the record holds at that moment, so key order matters: position { 10 20 } then
// add_position { 5 5 } gives 15 and 25, while the reverse order ends at 10 and 20 because
// store_pair overwrites.
template<auto x, auto y>
void add_pair(parsed_gui_element& r, gui_pair p, error_handler& err, int32_t line) {
	using field_t = std::remove_reference_t<decltype(project<x>(r))>;
	// The sum is formed in 64 bits, so a large 32-bit offset cannot overflow before keep_low_bits
	// narrows it.
	project<x>(r) = keep_low_bits<field_t>(int64_t(project<x>(r)) + p.x, err, line);
	project<y>(r) = keep_low_bits<field_t>(int64_t(project<y>(r)) + p.y, err, line);
}
// The element's size; a button's written 0 is marked, since it then looks like no size at all.
void store_size(parsed_gui_element& r, gui_pair p, error_handler& err, int32_t line) {
	auto& d = r.definition;
	store_pair<def_at<&element_definition::size_x>, def_at<&element_definition::size_y>>(r, p, err, line);
	// Tests the numbers as written, before narrowing, and one zero is enough: a button with size {
	// 0 30 } is marked. The kind is known here because element_result sets it before the first key
	// is read.
	bool const zero = ui::get_kind(d) == ui::element_kind::button && (p.x == 0 || p.y == 0);
	// Clears the mark as well as setting it, so the last size or maxsize in the block decides.
	d.flags = uint8_t(zero ? d.flags | ui::flag_zero_size_written : d.flags & ~ui::flag_zero_size_written);
}
// Moves the element by whole multiples of its own size, like a cell in a grid. With position { 10
// 20 } and size { 50 30 }, table_layout { 2 1 } gives 10 + 50 * 2 = 110 and 20 + 30 * 1 = 50. It
// uses the position and size read so far, so both have to come before it in the block.
void table_layout(parsed_gui_element& r, gui_pair p, error_handler& err, int32_t line) {
	auto& d = r.definition;
	d.position_x = keep_low_bits<int16_t>(int64_t(d.position_x) + int64_t(d.size_x) * p.x, err, line);
	d.position_y = keep_low_bits<int16_t>(int64_t(d.position_y) + int64_t(d.size_y) * p.y, err, line);
}
// One number into a narrower field.
template<auto m>
void store_signed(parsed_gui_element& r, int32_t v, error_handler& err, int32_t line) {
	project<m>(r) = keep_low_bits<std::remove_reference_t<decltype(project<m>(r))>>(v, err, line);
}
// Differs from store_signed in the type of v, which goes with parse_checked_uint; a value above
// the signed 32-bit range therefore reaches keep_low_bits unchanged.
template<auto m>
void store_unsigned(parsed_gui_element& r, uint32_t v, error_handler& err, int32_t line) {
	project<m>(r) = keep_low_bits<std::remove_reference_t<decltype(project<m>(r))>>(v, err, line);
}
// Takes the key by reference so that one handler serves the name, extends, text and buttontext
// fields.
void text_key(uint32_t& key, std::string_view v, ctx_t& ctx) {
	key = ctx.state.add_key_win1252(v);
}
// Text boxes and buttons both come through here, and the context's program_fonts decides which of
// the two name lookups gives the id.
void font_id(uint16_t& font, std::string_view v, ctx_t& ctx) {
	font = ctx.program_fonts ? ctx.state.program_font_id(v) : ctx.state.name_to_font_id(v);
}
// Keeps the name twice: as a text key for the stored record, and as written for scrollbar parts
// and window names. name_text is a view, so the characters it points to must outlive the parsed
// element.
void set_name(parsed_gui_element& r, std::string_view v, ctx_t& ctx) {
	text_key(r.definition.name, v, ctx);
	r.name_text = v;
}

// A sprite reference of an icon or a button: the sprite's id. A name that no sprite file defines is
// reported, and kept with the definition so that the interface can name it when it makes the element.
template<auto sprite>
void sprite_reference(parsed_gui_element& r, std::string_view name, error_handler& err, int32_t line, ctx_t& ctx) {
	// An empty name changes nothing: there is no report, and an earlier sprite or mark stays.
	if(name.empty())
		return;
	if(auto const found = ctx.map_of_names.find(std::string(name)); found != ctx.map_of_names.end()) {
		project<sprite>(r) = found->second.value;
		// A known name that follows an unknown one in the same block removes the mark left by the
		// unknown one.
		mark_missing_sprite(r.definition, 0);
		return;
	}
	err.error(unknown_gfx_object, name, line);
	auto& names = ctx.missing_sprite_names;
	// A mark has 16 bits and holds position + 1, so the list may grow to 65535 names. One more
	// would need 65536, which wraps to 0, the value for no mark. From then on an unknown name is
	// still reported but not kept.
	if(names.size() >= UINT16_MAX)
		return;
	names.push_back(ctx.state.add_key_win1252(name));
	// Taken after the push, so the size already is the position + 1: the first name gets mark 1. A
	// name used by two elements is kept twice.
	mark_missing_sprite(r.definition, uint16_t(names.size()));
}

// ---- keys common to every element ----

// Each element kind has its own result type so that its record starts with the kind's defaults.
template<ui::element_kind kind>
struct element_result : parsed_gui_element {
	// Runs before a key is read, so the keys overwrite the defaults. The types built on this one
	// add no data members, so returning them as a plain parsed_gui_element loses nothing.
	element_result() { definition = ui::make_element_definition(kind); }
};

inline constexpr auto position_xy = std::pair{def_at<&element_definition::position_x>, def_at<&element_definition::position_y>};
inline constexpr auto size_xy = std::pair{def_at<&element_definition::size_x>, def_at<&element_definition::size_y>};

// The table of one element kind: the common keys, then the kind's own.
template<typename R, typename... D>
constexpr auto element_block(D const&... own) {
	// size and maxsize fill the same two fields, and maxwidth and maxheight each fill one of them,
	// so the one read last wins.
	return make_block<R, ctx_t>(
		group<&parse_pair, &store_pair<position_xy.first, position_xy.second>>("position"),
		group<&parse_pair, &add_pair<position_xy.first, position_xy.second>>("add_position"),
		group<&parse_pair, &store_size>("size"),
		group<&parse_pair, &store_size>("maxsize"),
		group<&parse_pair, &add_pair<size_xy.first, size_xy.second>>("add_size"),
		group<&parse_pair, &table_layout>("table_layout"),
		value<&set_name>("name"),
		value_at<&parsed_gui_element::extends, &text_key>("extends"),
		value<&store_signed<size_xy.first>, &parse_checked_int>("maxwidth"),
		value<&store_signed<size_xy.second>, &parse_checked_int>("maxheight"),
		value_at<definition, &gui_orientation>("orientation"),
		value_at<definition, &gui_rotation>("rotation"),
		own...);
}

// ---- icons ----

using icon_r = element_result<ui::element_kind::image>;
template<auto m>
inline constexpr auto image_at = data_at<&ui::element_data::image, m>;

// The frame number shares a byte with the shield mark, which apply_mark adds later, once the whole
// block has been read.
constexpr auto icon_block = element_block<icon_r>(
	value<&sprite_reference<image_at<&ui::image_data::sprite>>>("spritetype"),
	value_at<definition, &gui_frame>("frame"),
	field<image_at<&ui::image_data::scale>>("scale"),
	ignore_value("buttonmesh"));

// ---- text boxes ----

using text_r = element_result<ui::element_kind::text>;
template<auto m>
inline constexpr auto text_at = data_at<&ui::element_data::text, m>;

// format, texturefile and fixedsize all write to text_flags, and apply_mark later adds the edit or
// instant mark there, so a new flag needs a bit that none of them uses.
constexpr auto textbox_block = element_block<text_r>(
	value_at<text_at<&ui::text_data::text>, &text_key>("text"),
	value_at<text_at<&ui::text_data::font>, &font_id>("font"),
	value_at<definition, &gui_text_alignment>("format"),
	value_at<definition, &gui_text_background>("texturefile"),
	flag<text_at<&ui::text_data::text_flags>, ui::text_fixed_size>("fixedsize"),
	group<&parse_pair, &store_pair<text_at<&ui::text_data::border_x>, text_at<&ui::text_data::border_y>>>("bordersize"),
	ignore_value("allwaystransparent"));

// ---- list boxes ----

using listbox_r = element_result<ui::element_kind::listbox>;
template<auto m>
inline constexpr auto listbox_at = data_at<&ui::element_data::listbox, m>;

// The background is looked up directly and not through sprite_reference, so an unknown name here
// gives the record no missing-sprite mark.
constexpr auto listbox_block = element_block<listbox_r>(
	lookup<&ctx_t::map_of_names, listbox_at<&ui::listbox_data::background>, &unknown_gfx_object, empty_name::ignored>(
		"background"),
	value<&store_unsigned<listbox_at<&ui::listbox_data::spacing>>, &parse_checked_uint>("spacing"),
	group<&parse_pair, &store_pair<listbox_at<&ui::listbox_data::offset_x>, listbox_at<&ui::listbox_data::offset_y>>>("offset"),
	group<&parse_pair, &store_pair<listbox_at<&ui::listbox_data::border_x>, listbox_at<&ui::listbox_data::border_y>>>(
		"bordersize"),
	ignore_value("step"),
	ignore_value("priority"),
	ignore_value("horizontal"),
	ignore_value("scrollbartype"),
	ignore_value("allwaystransparent"));

// ---- buttons and script buttons ----

using button_r = element_result<ui::element_kind::button>;
template<auto m>
inline constexpr auto button_at = data_at<&ui::element_data::button, m>;
// Both sprite keys of a button use this handler and so fill the same field.
inline constexpr auto button_sprite = value<&sprite_reference<button_at<&ui::button_data::sprite>>>;

// R selects the starting record and own adds further keys, so a key added here reaches the plain
// button and both script buttons.
template<typename R, typename... D>
constexpr auto button_block_of(D const&... own) {
	return element_block<R>(
		value_at<button_at<&ui::button_data::text>, &text_key>("buttontext"),
		value_at<button_at<&ui::button_data::font>, &font_id>("buttonfont"),
		value_at<definition, &gui_button_alignment>("format"),
		value_at<definition, &gui_click_sound>("clicksound"),
		value_at<definition, &gui_shortcut_key>("shortcut"),
		button_sprite("spritetype"),
		button_sprite("quadtexturesprite"),
		ignore_value("parent"),
		ignore_value("tooltip"),
		ignore_value("tooltiptext"),
		ignore_value("delayedtooltiptext"),
		own...);
}

constexpr auto button_block = button_block_of<button_r>();

// The element kind stays button, so a script button gets a button's defaults and size handling.
// The script field is what sets it apart for add_child and add_top_level.
template<gui_script_kind kind>
struct script_button_r : element_result<ui::element_kind::button> {
	script_button_r() { script = kind; }
};

// A named constant, because keep_script takes the message as a template argument by reference and
// a string literal cannot be used there directly.
constexpr auto repeated_allow = "multiple allow conditions for a button defined on line  ";
constexpr auto repeated_effect = "multiple effects for a button defined on line  ";

// Keeps a script block to be compiled once the scenario's definitions exist, and skips it here.
// A second block of the same kind replaces the first, which stays kept but is never given a target.
template<button_script_pass pass, int32_t parsed_gui_element::*index, char const* const& repeated>
void keep_script(parsed_gui_element& r, token_generator& gen, error_handler& err, int32_t line, ctx_t& ctx) {
	// Called before the test for a repeat, so that the block's tokens are consumed in both cases.
	int32_t const kept = ctx.button_scripts.keep(pass, err, gen);
	// -1 means that no block of this sort was kept yet. If the first allow was kept at 4 and a
	// second at 5, the repeat is reported and allow_index becomes 5.
	if(r.*index != -1)
		err.error_at_line({ repeated }, line);
	r.*index = kept;
}

// Nation and province buttons use separate passes for allow and effect, so an index has a meaning
// only together with the script kind. set_script_targets needs both.
constexpr auto nation_button_block = button_block_of<script_button_r<gui_script_kind::nation>>(
	group_reader<&keep_script<button_script_pass::nation_allows, &parsed_gui_element::allow_index, repeated_allow>>("allow"),
	group_reader<&keep_script<button_script_pass::nation_effects, &parsed_gui_element::effect_index, repeated_effect>>(
		"effect"));
constexpr auto province_button_block = button_block_of<script_button_r<gui_script_kind::province>>(
	group_reader<&keep_script<button_script_pass::province_allows, &parsed_gui_element::allow_index, repeated_allow>>(
		"allow"),
	group_reader<&keep_script<button_script_pass::province_effects, &parsed_gui_element::effect_index, repeated_effect>>(
		"effect"));

// ---- positions and overlapping elements boxes ----

using position_r = element_result<ui::element_kind::window>;
// A position is a window record with just the common keys; is_position is what lets add_top_level
// tell it from a window.
constexpr auto position_block = element_block<position_r>();

using box_r = element_result<ui::element_kind::overlapping_box>;

constexpr auto box_block = element_block<box_r>(value_at<definition, &gui_box_alignment>("format"),
	field<data_at<&ui::element_data::overlapping_box, &ui::overlapping_box_data::spacing>>("spacing"));

// ---- scrollbars ----

using scrollbar_r = element_result<ui::element_kind::scrollbar>;
template<auto m>
inline constexpr auto scrollbar_at = data_at<&ui::element_data::scrollbar, m>;
inline constexpr auto scrollbar_flags = scrollbar_at<&ui::scrollbar_data::scrollbar_flags>;

void add_part(parsed_gui_element& r, parsed_gui_element&& part, error_handler& err, int32_t line) {
	// Tested before the push, so the list holds at most max_child_count parts. The flag limits the
	// report to one for each scrollbar, while further parts are still read and dropped.
	if(int32_t(r.parts.size()) >= ui::max_child_count) {
		if(!r.children_overflow_reported) {
			r.children_overflow_reported = true;
			err.error_at_line({ "more than 255 parts in one scrollbar; the rest are dropped from line " }, line);
		}
		return;
	}
	// The two lists must grow together: an entry of part_own_names belongs to the part at the same
	// position in parts.
	r.parts.push_back(part.definition);
	r.part_own_names.push_back(part.name_text);
}
// Stores just the name. The part it refers to may come later in the block, so matching waits for
// finish_scrollbar_parts.
template<int32_t slot>
void part_name(parsed_gui_element& r, std::string_view v) {
	r.part_names[size_t(slot)] = v;
}

constexpr auto scrollbar_block = element_block<scrollbar_r>(
	group<&parse_gui_icon, &add_part>("icontype"),
	group<&parse_gui_button, &add_part>("guibuttontype"),
	value<&part_name<ui::scrollbar_part_left_button>>("leftbutton"),
	value<&part_name<ui::scrollbar_part_right_button>>("rightbutton"),
	value<&part_name<ui::scrollbar_part_slider>>("slider"),
	value<&part_name<ui::scrollbar_part_track>>("track"),
	value<&part_name<ui::scrollbar_part_range_limit_max_icon>>("rangelimitmaxicon"),
	value<&part_name<ui::scrollbar_part_range_limit_min_icon>>("rangelimitminicon"),
	value<&store_unsigned<scrollbar_at<&ui::scrollbar_data::max_value>>, &parse_checked_uint>("maxvalue"),
	value_at<definition, &gui_step_size>("stepsize"),
	flag<scrollbar_flags, ui::scrollbar_user_range_limit>("userangelimit"),
	flag<scrollbar_flags, ui::scrollbar_lockable>("lockable"),
	flag<scrollbar_flags, ui::scrollbar_horizontal>("horizontal"),
	group<&parse_pair, &store_pair<scrollbar_at<&ui::scrollbar_data::border_x>, scrollbar_at<&ui::scrollbar_data::border_y>>>(
		"bordersize"),
	ignore_value("minvalue"),
	ignore_value("startvalue"),
	ignore_value("priority"),
	ignore_value("rangelimitmax"),
	ignore_value("rangelimitmin"));

// ---- the fifteen element keywords, and the mark each applies to its record ----

enum class mark : uint8_t { none, shield, dialog, edit, instant, checkbox };

// Sets a bit in the data of one kind, so the mark has to suit the record: element_keywords pairs
// shield with icons, dialog with windows, edit and instant with text boxes, and checkbox with
// buttons. The bit is ORed in, which keeps what the block wrote, such as an icon's frame number.
void apply_mark(element_definition& d, mark m) noexcept {
	switch(m) {
	case mark::none:
		break;
	case mark::shield:
		d.data.image.frame_and_shield |= ui::image_is_shield;
		break;
	case mark::dialog:
		d.data.window.window_flags |= ui::window_is_dialog;
		break;
	case mark::edit:
		d.data.text.text_flags |= ui::text_is_edit;
		break;
	case mark::instant:
		d.data.text.text_flags |= ui::text_is_instant;
		break;
	case mark::checkbox:
		d.data.button.button_flags |= ui::button_is_checkbox;
		break;
	}
}

// ---- windows ----

using window_r = element_result<ui::element_kind::window>;
inline constexpr auto window_flags = data_at<&ui::element_data::window, &ui::window_data::window_flags>;

// Takes over from a finished child what its window needs. A child beyond the limit leaves nothing
// in the window: its definition, window names and script entry are all skipped.
template<mark m>
void add_child(parsed_gui_element& w, parsed_gui_element&& child, error_handler& err, int32_t line) {
	if(int32_t(w.children.size()) >= ui::max_child_count) {
		if(!w.children_overflow_reported) {
			w.children_overflow_reported = true;
			err.error_at_line({ "more than 255 children in one window; the rest are dropped from line " }, line);
		}
		return;
	}
	// Has to come before the push, because children receives a copy of the definition.
	apply_mark(child.definition, m);
	if(ui::get_kind(child.definition) == ui::element_kind::window && !child.name_text.empty())
		w.window_names_inside.push_back(child.name_text);
	// Hands names up one level whenever a child joins its window. If A holds B and B holds C, B
	// arrives with the list C, and A's list becomes B, C.
	w.window_names_inside.insert(w.window_names_inside.end(), child.window_names_inside.begin(), child.window_names_inside.end());
	// Has to come before the push below, while the size still equals the position the child is
	// about to take. With two children already in the list, the button is recorded at position 2.
	if(child.script != gui_script_kind::none)
		w.child_scripts.push_back(gui_script_child{int32_t(w.children.size()), child.script, child.allow_index, child.effect_index});
	// Only the definition is kept. A nested window's own children were stored when its parser
	// ended, and its definition already carries first_child and child_count.
	w.children.push_back(child.definition);
}

// A top-level element: stored at once, marked, and named as the target of its kept script blocks.
template<mark m>
void add_top_level(ctx_t& ctx, parsed_gui_element&& e, error_handler& err, int32_t line) {
	auto id = append_gui_record(e.definition, err, line, ctx);
	// Without a record there is nothing to refer to, so no name, extension or script target is
	// entered.
	if(!id)
		return;
	// The reference points into the gui vector, so nothing may append a record between here and
	// the last use of stored.
	auto& stored = ctx.ui_defs.gui[size_t(id.index())];
	apply_mark(stored, m);
	stored.flags |= ui::flag_top_level;
	// Copies the name, since name_text is a mere view and the list in the context outlasts the
	// parsed element.
	ctx.top_level_names.emplace_back(std::string(e.name_text), id);
	for(auto const name : e.window_names_inside)
		ctx.nested_window_names.emplace_back(name);
	// The id exists only from here on, so this is the first point where the kept blocks can get
	// their target. Script buttons inside a window get theirs from finish_window_children.
	set_script_targets(e.script, e.allow_index, e.effect_index, id, ctx);
	// 0 is the key of an absent extends. add_child does not pass extends on, so extensions come
	// from top-level elements.
	if(e.extends != 0 && !e.is_position)
		ctx.ui_defs.extensions.push_back(ui::window_extension{e.extends, id, 0});
}

// The fifteen element keywords, each with the handler for its mark: for windows or for guiTypes.
template<bool top_level>
constexpr auto element_keywords() {
	// The choice needs if constexpr: the two handlers have different types, and with a plain if
	// the lambda would have two return types.
	constexpr auto add = []<mark m>() {
		if constexpr(top_level)
			return &add_top_level<m>;
		else
			return &add_child<m>;
	};
	// The mark cannot be deduced from an argument, so the lambda is called through operator() with
	// the mark written out.
	constexpr auto plain = add.template operator()<mark::none>();
	// Variants of a kind share its parser and differ just in the mark: textboxtype and editboxtype
	// both run parse_gui_textbox. A keyword added here works inside windows and directly in
	// guiTypes.
	return std::make_tuple(
		group<&parse_gui_icon, plain>("icontype"),
		group<&parse_gui_icon, add.template operator()<mark::shield>()>("shieldtype"),
		group<&parse_gui_window, plain>("windowtype"),
		group<&parse_gui_window, add.template operator()<mark::dialog>()>("qa9dialogtype"),
		group<&parse_gui_textbox, plain>("textboxtype"),
		group<&parse_gui_textbox, add.template operator()<mark::edit>()>("editboxtype"),
		group<&parse_gui_textbox, add.template operator()<mark::instant>()>("instanttextboxtype"),
		group<&parse_gui_listbox, plain>("listboxtype"),
		group<&parse_gui_button, plain>("guibuttontype"),
		group<&parse_gui_button, add.template operator()<mark::checkbox>()>("checkboxtype"),
		group<&parse_gui_position, plain>("positiontype"),
		group<&parse_gui_scrollbar, plain>("scrollbartype"),
		group<&parse_gui_nation_script_button, plain>("nationscriptbuttontype"),
		group<&parse_gui_province_script_button, plain>("provincescriptbuttontype"),
		group<&parse_gui_overlapping_elements_box, plain>("overlappingelementsboxtype"));
}

// Unpacks the keyword tuple into the window's own keys. windowtype leads back to parse_gui_window,
// so windows nest by recursion, one level of calls for each level in the file.
constexpr auto window_block = std::apply(
	[](auto const&... children) {
		return element_block<window_r>(children...,
			flag<window_flags, ui::window_moveable>("moveable"),
			flag<window_flags, ui::window_fullscreen>("fullscreen"),
			ignore_value("upsound"),
			ignore_value("downsound"),
			ignore_value("background"),
			ignore_value("dontrender"),
			ignore_value("verticalborder"),
			ignore_value("horizontalborder"));
	},
	element_keywords<false>());

// ---- guiTypes and the file ----

constexpr auto gui_types_block = std::apply(
	[](auto const&... elements) { return make_block<no_result, ctx_t>(elements...); }, element_keywords<true>());

constexpr auto gui_file_block = make_block<no_result, ctx_t>(group<&parse_gui_element_types>("guitypes"));

} // namespace

gui_pair parse_pair(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(pair_block, gen, err, context).value;
}

parsed_gui_element parse_gui_icon(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(icon_block, gen, err, context);
}

parsed_gui_element parse_gui_window(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parsed_gui_element w = parse_block(window_block, gen, err, context);
	// Runs once the block has ended and all direct children are known, so that they can be stored
	// side by side, as first_child and child_count need. For A { B { C } D }, C is stored when B
	// ends, B and D when A ends, and A after that by its own parent or add_top_level.
	finish_window_children(w, err, gen.current_line, context);
	return w;
}

parsed_gui_element parse_gui_textbox(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(textbox_block, gen, err, context);
}

parsed_gui_element parse_gui_listbox(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(listbox_block, gen, err, context);
}

parsed_gui_element parse_gui_button(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(button_block, gen, err, context);
}

parsed_gui_element parse_gui_position(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parsed_gui_element p = parse_block(position_block, gen, err, context);
	// Set after the parse, because the block's result starts with false and no key changes it.
	p.is_position = true;
	return p;
}

parsed_gui_element parse_gui_scrollbar(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parsed_gui_element s = parse_block(scrollbar_block, gen, err, context);
	// Needs the parts and the slot names together, and these may come in any order, so it waits
	// for the end of the block.
	finish_scrollbar_parts(s, err, gen.current_line, context);
	return s;
}

parsed_gui_element parse_gui_nation_script_button(token_generator& gen, error_handler& err,
	building_gfx_context& context) {
	// The kept blocks have no target yet. The result carries their positions to add_child or
	// add_top_level.
	return parse_block(nation_button_block, gen, err, context);
}

parsed_gui_element parse_gui_province_script_button(token_generator& gen, error_handler& err,
	building_gfx_context& context) {
	return parse_block(province_button_block, gen, err, context);
}

parsed_gui_element parse_gui_overlapping_elements_box(token_generator& gen, error_handler& err,
	building_gfx_context& context) {
	return parse_block(box_block, gen, err, context);
}

// Has no result to return, since add_top_level writes each element straight into the context.
void parse_gui_element_types(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_block(gui_types_block, gen, err, context);
}

void parse_gui_file(token_generator& gen, error_handler& err, building_gfx_context& context) {
	// Cleared at the start, so that a full record vector is reported for this file even if an
	// earlier file already reported it.
	context.gui_records_full_reported = false;
	parse_file(gui_file_block, gen, err, context);
}

} // namespace parsers
