// Block tables of the .gui files: guiTypes, the element parsers, script-button blocks and number pairs.
#include "parsing/interface/gui_files.hpp"

#include <string>
#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "parsing/interface/gui_keyword_values.hpp"

namespace parsers {

namespace {

using ctx_t = building_gfx_context;

// ---- pairs ----

struct pair_result {
	gui_pair value;
	bool y_given = false;
};

void pair_x(pair_result& r, association_type, int32_t v, error_handler&, int32_t, ctx_t&) {
	r.value.x = v;
}
void pair_y(pair_result& r, association_type, int32_t v, error_handler&, int32_t, ctx_t&) {
	r.value.y = v;
	r.y_given = true;
}
void pair_free(pair_result& r, int32_t v, error_handler& err, int32_t line, ctx_t& ctx) {
	if(!ctx.pair_has_x) {
		r.value.x = v;
		ctx.pair_has_x = true;
		return;
	}
	if(r.y_given) {
		err.accumulated_errors += "More than 2 elements for pair ";
		err.accumulated_errors += err.file_name;
		err.accumulated_errors += " line ";
		err.accumulated_errors += std::to_string(line);
		err.accumulated_errors += "\n";
	}
	r.value.y = v;
	r.y_given = true;
}
void pair_done(pair_result&, ctx_t& ctx) {
	ctx.pair_has_x = false;
}

constexpr auto pair_block = make_block<pair_result, ctx_t>(
	value<&pair_x>("x"), value<&pair_y>("y"), free_value<&pair_free>(), finish<&pair_done>());

// ---- keys common to every element ----

// Each element kind has its own result type so that its record starts with the kind's defaults.
template<ui::element_kind kind>
struct element_result : parsed_gui_element {
	element_result() { definition = ui::make_element_definition(kind); }
};

int16_t low16(int64_t v) noexcept {
	return int16_t(uint16_t(uint64_t(v)));
}

template<typename R>
void set_position(R& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.position_x = low16(p.x);
	r.definition.position_y = low16(p.y);
}
template<typename R>
void add_position(R& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.position_x = low16(int64_t(r.definition.position_x) + p.x);
	r.definition.position_y = low16(int64_t(r.definition.position_y) + p.y);
}
template<typename R>
void set_size(R& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.size_x = low16(p.x);
	r.definition.size_y = low16(p.y);
}
template<typename R>
void add_size(R& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.size_x = low16(int64_t(r.definition.size_x) + p.x);
	r.definition.size_y = low16(int64_t(r.definition.size_y) + p.y);
}
template<typename R>
void table_layout(R& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	auto& d = r.definition;
	d.position_x = low16(int64_t(d.position_x) + int64_t(d.size_x) * p.x);
	d.position_y = low16(int64_t(d.position_y) + int64_t(d.size_y) * p.y);
}
template<typename R>
void set_name(R& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t& ctx) {
	r.definition.name = ctx.state.add_key_win1252(v);
	r.name_text = v;
}
template<typename R>
void set_extends(R& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t& ctx) {
	r.extends = ctx.state.add_key_win1252(v);
}
template<typename R>
void set_max_width(R& r, association_type, int32_t v, error_handler&, int32_t, ctx_t&) {
	r.definition.size_x = low16(v);
}
template<typename R>
void set_max_height(R& r, association_type, int32_t v, error_handler&, int32_t, ctx_t&) {
	r.definition.size_y = low16(v);
}
template<typename R>
void set_orientation(R& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_orientation(v, err, line, r.definition);
}
template<typename R>
void set_rotation(R& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_rotation(v, err, line, r.definition);
}

// The table of one element kind: the common keys, then the kind's own.
template<typename R, typename... D>
constexpr auto element_block(D const&... own) {
	return make_block<R, ctx_t>(
		group<&parse_pair, &set_position<R>>("position"),
		group<&parse_pair, &add_position<R>>("add_position"),
		group<&parse_pair, &set_size<R>>("size"),
		group<&parse_pair, &set_size<R>>("maxsize"),
		group<&parse_pair, &add_size<R>>("add_size"),
		group<&parse_pair, &table_layout<R>>("table_layout"),
		value<&set_name<R>>("name"),
		value<&set_extends<R>>("extends"),
		value<&set_max_width<R>>("maxwidth"),
		value<&set_max_height<R>>("maxheight"),
		value<&set_orientation<R>>("orientation"),
		value<&set_rotation<R>>("rotation"),
		own...);
}

// ---- icons ----

using icon_r = element_result<ui::element_kind::image>;

void icon_sprite(icon_r& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t& ctx) {
	gui_sprite_of_image(v, err, line, r.definition, ctx);
}
void icon_frame(icon_r& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_frame(v, err, line, r.definition);
}
void icon_scale(icon_r& r, association_type, float v, error_handler&, int32_t, ctx_t&) {
	r.definition.data.image.scale = v;
}

constexpr auto icon_block = element_block<icon_r>(
	value<&icon_sprite>("spritetype"),
	value<&icon_frame>("frame"),
	value<&icon_scale>("scale"),
	ignore_value("buttonmesh"));

// ---- text boxes ----

using text_r = element_result<ui::element_kind::text>;

void text_text(text_r& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t& ctx) {
	r.definition.data.text.text = ctx.state.add_key_win1252(v);
}
void text_font(text_r& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t& ctx) {
	r.definition.data.text.font = ctx.state.name_to_font_id(v);
}
void text_format(text_r& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_text_alignment(v, err, line, r.definition);
}
void text_texture(text_r& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_text_background(v, err, line, r.definition);
}
void text_fixed_size(text_r& r, association_type, bool v, error_handler&, int32_t, ctx_t&) {
	if(v)
		r.definition.data.text.text_flags |= ui::text_fixed_size;
}
void text_border(text_r& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.data.text.border_x = low16(p.x);
	r.definition.data.text.border_y = low16(p.y);
}

constexpr auto textbox_block = element_block<text_r>(
	value<&text_text>("text"),
	value<&text_font>("font"),
	value<&text_format>("format"),
	value<&text_texture>("texturefile"),
	value<&text_fixed_size>("fixedsize"),
	group<&parse_pair, &text_border>("bordersize"),
	ignore_value("allwaystransparent"));

// ---- list boxes ----

using listbox_r = element_result<ui::element_kind::listbox>;

void listbox_background(listbox_r& r, association_type, std::string_view v, error_handler& err, int32_t line,
	ctx_t& ctx) {
	gui_sprite_of_button(v, err, line, r.definition, ctx);
}
void listbox_spacing(listbox_r& r, association_type, uint32_t v, error_handler&, int32_t, ctx_t&) {
	r.definition.data.listbox.spacing = uint8_t(v);
}
void listbox_offset(listbox_r& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.data.listbox.offset_x = low16(p.x);
	r.definition.data.listbox.offset_y = low16(p.y);
}
void listbox_border(listbox_r& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.data.listbox.border_x = low16(p.x);
	r.definition.data.listbox.border_y = low16(p.y);
}

constexpr auto listbox_block = element_block<listbox_r>(
	value<&listbox_background>("background"),
	value<&listbox_spacing>("spacing"),
	group<&parse_pair, &listbox_offset>("offset"),
	group<&parse_pair, &listbox_border>("bordersize"),
	ignore_value("step"),
	ignore_value("priority"),
	ignore_value("horizontal"),
	ignore_value("scrollbartype"),
	ignore_value("allwaystransparent"));

// ---- buttons and script buttons ----

using button_r = element_result<ui::element_kind::button>;

template<typename R>
void button_text(R& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t& ctx) {
	r.definition.data.button.text = ctx.state.add_key_win1252(v);
}
template<typename R>
void button_font(R& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t& ctx) {
	r.definition.data.button.font = ctx.state.name_to_font_id(v);
}
template<typename R>
void button_format(R& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_button_alignment(v, err, line, r.definition);
}
template<typename R>
void button_click_sound(R& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_click_sound(v, err, line, r.definition);
}
template<typename R>
void button_shortcut(R& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_shortcut_key(v, err, line, r.definition);
}
template<typename R>
void button_sprite(R& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t& ctx) {
	gui_sprite_of_button(v, err, line, r.definition, ctx);
}

template<typename R, typename... D>
constexpr auto button_block_of(D const&... own) {
	return element_block<R>(
		value<&button_text<R>>("buttontext"),
		value<&button_font<R>>("buttonfont"),
		value<&button_format<R>>("format"),
		value<&button_click_sound<R>>("clicksound"),
		value<&button_shortcut<R>>("shortcut"),
		value<&button_sprite<R>>("spritetype"),
		value<&button_sprite<R>>("quadtexturesprite"),
		ignore_value("parent"),
		ignore_value("tooltip"),
		ignore_value("tooltiptext"),
		ignore_value("delayedtooltiptext"),
		own...);
}

constexpr auto button_block = button_block_of<button_r>();

template<gui_script_kind kind>
struct script_button_r : element_result<ui::element_kind::button> {
	script_button_r() { script = kind; }
};
using nation_button_r = script_button_r<gui_script_kind::nation>;
using province_button_r = script_button_r<gui_script_kind::province>;

// Queues a script block for compiling once the scenario's definitions exist, and skips it here.
void queue_script_block(std::vector<pending_button_script>& queue, int32_t& index, std::string_view repeat_message,
	token_generator& gen, error_handler& err, int32_t line) {
	queue.push_back(pending_button_script{err.file_name, gen, ui::element_definition_id()});
	gen.discard_group();
	if(index != -1)
		err.error_at_line({ repeat_message }, line);
	index = int32_t(queue.size()) - 1;
}

constexpr std::string_view repeated_allow = "multiple allow conditions for a button defined on line  ";
constexpr std::string_view repeated_effect = "multiple effects for a button defined on line  ";

void nation_allow(nation_button_r& r, token_generator& gen, error_handler& err, int32_t line, ctx_t& ctx) {
	queue_script_block(ctx.nation_button_allows, r.allow_index, repeated_allow, gen, err, line);
}
void nation_effect(nation_button_r& r, token_generator& gen, error_handler& err, int32_t line, ctx_t& ctx) {
	queue_script_block(ctx.nation_button_effects, r.effect_index, repeated_effect, gen, err, line);
}
void province_allow(province_button_r& r, token_generator& gen, error_handler& err, int32_t line, ctx_t& ctx) {
	queue_script_block(ctx.province_button_allows, r.allow_index, repeated_allow, gen, err, line);
}
void province_effect(province_button_r& r, token_generator& gen, error_handler& err, int32_t line, ctx_t& ctx) {
	queue_script_block(ctx.province_button_effects, r.effect_index, repeated_effect, gen, err, line);
}

constexpr auto nation_button_block =
	button_block_of<nation_button_r>(group_reader<&nation_allow>("allow"), group_reader<&nation_effect>("effect"));
constexpr auto province_button_block = button_block_of<province_button_r>(
	group_reader<&province_allow>("allow"), group_reader<&province_effect>("effect"));

// ---- positions and overlapping elements boxes ----

using position_r = element_result<ui::element_kind::window>;
constexpr auto position_block = element_block<position_r>();

using box_r = element_result<ui::element_kind::overlapping_box>;

void box_format(box_r& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_box_alignment(v, err, line, r.definition);
}
void box_spacing(box_r& r, association_type, float v, error_handler&, int32_t, ctx_t&) {
	r.definition.data.overlapping_box.spacing = v;
}

constexpr auto box_block = element_block<box_r>(value<&box_format>("format"), value<&box_spacing>("spacing"));

// ---- scrollbars ----

using scrollbar_r = element_result<ui::element_kind::scrollbar>;

void add_part(scrollbar_r& r, parsed_gui_element part, error_handler& err, int32_t line, ctx_t&) {
	if(int32_t(r.parts.size()) >= ui::max_child_count) {
		if(!r.children_overflow_reported) {
			r.children_overflow_reported = true;
			err.error_at_line({ "more than 255 parts in one scrollbar; the rest are dropped from line " }, line);
		}
		return;
	}
	r.parts.push_back(part.definition);
	r.part_own_names.push_back(part.name_text);
}
template<int32_t slot>
void part_name(scrollbar_r& r, association_type, std::string_view v, error_handler&, int32_t, ctx_t&) {
	r.part_names[size_t(slot)] = v;
}
void scrollbar_max_value(scrollbar_r& r, association_type, uint32_t v, error_handler&, int32_t, ctx_t&) {
	r.definition.data.scrollbar.max_value = uint16_t(v);
}
void scrollbar_step(scrollbar_r& r, association_type, std::string_view v, error_handler& err, int32_t line, ctx_t&) {
	gui_step_size(v, err, line, r.definition);
}
template<uint8_t bit>
void scrollbar_flag(scrollbar_r& r, association_type, bool v, error_handler&, int32_t, ctx_t&) {
	if(v)
		r.definition.data.scrollbar.scrollbar_flags |= bit;
}
void scrollbar_border(scrollbar_r& r, gui_pair p, error_handler&, int32_t, ctx_t&) {
	r.definition.data.scrollbar.border_x = low16(p.x);
	r.definition.data.scrollbar.border_y = low16(p.y);
}

constexpr auto scrollbar_block = element_block<scrollbar_r>(
	group<&parse_gui_icon, &add_part>("icontype"),
	group<&parse_gui_button, &add_part>("guibuttontype"),
	value<&part_name<ui::scrollbar_left_button>>("leftbutton"),
	value<&part_name<ui::scrollbar_right_button>>("rightbutton"),
	value<&part_name<ui::scrollbar_slider>>("slider"),
	value<&part_name<ui::scrollbar_track>>("track"),
	value<&part_name<ui::scrollbar_range_limit_max_icon>>("rangelimitmaxicon"),
	value<&part_name<ui::scrollbar_range_limit_min_icon>>("rangelimitminicon"),
	value<&scrollbar_max_value>("maxvalue"),
	value<&scrollbar_step>("stepsize"),
	value<&scrollbar_flag<ui::scrollbar_user_range_limit>>("userangelimit"),
	value<&scrollbar_flag<ui::scrollbar_lockable>>("lockable"),
	value<&scrollbar_flag<ui::scrollbar_horizontal>>("horizontal"),
	group<&parse_pair, &scrollbar_border>("bordersize"),
	ignore_value("minvalue"),
	ignore_value("startvalue"),
	ignore_value("priority"),
	ignore_value("rangelimitmax"),
	ignore_value("rangelimitmin"));

// ---- the fifteen element keywords, and the mark each applies to its record ----

enum class mark : uint8_t { none, shield, dialog, edit, instant, checkbox };

void apply_mark(ui::element_definition& d, mark m) noexcept {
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

void set_script_ids(parsed_gui_element const& e, ui::element_definition_id id, ctx_t& ctx) {
	auto set = [&](std::vector<pending_button_script>& q, int32_t i) {
		if(i >= 0 && i < int32_t(q.size()))
			q[size_t(i)].element = id;
	};
	if(e.script == gui_script_kind::nation) {
		set(ctx.nation_button_allows, e.allow_index);
		set(ctx.nation_button_effects, e.effect_index);
	} else if(e.script == gui_script_kind::province) {
		set(ctx.province_button_allows, e.allow_index);
		set(ctx.province_button_effects, e.effect_index);
	}
}

// ---- windows ----

using window_r = element_result<ui::element_kind::window>;

template<mark m>
void add_child(window_r& w, parsed_gui_element child, error_handler& err, int32_t line, ctx_t&) {
	if(int32_t(w.children.size()) >= ui::max_child_count) {
		if(!w.children_overflow_reported) {
			w.children_overflow_reported = true;
			err.error_at_line({ "more than 255 children in one window; the rest are dropped from line " }, line);
		}
		return;
	}
	apply_mark(child.definition, m);
	if(child.script != gui_script_kind::none) {
		gui_script_child s;
		s.position = int32_t(w.children.size());
		if(child.script == gui_script_kind::nation) {
			s.nation_allow = child.allow_index;
			s.nation_effect = child.effect_index;
		} else {
			s.province_allow = child.allow_index;
			s.province_effect = child.effect_index;
		}
		w.child_scripts.push_back(s);
	}
	w.children.push_back(child.definition);
}
void window_moveable(window_r& r, association_type, bool v, error_handler&, int32_t, ctx_t&) {
	if(v)
		r.definition.data.window.window_flags |= ui::window_moveable;
}
void window_fullscreen(window_r& r, association_type, bool v, error_handler&, int32_t, ctx_t&) {
	if(v)
		r.definition.data.window.window_flags |= ui::window_fullscreen;
}

// The fifteen element keywords, each with the handler for its mark: for windows and for guiTypes.
template<template<mark> typename H>
constexpr auto element_keywords() {
	return std::make_tuple(
		group<&parse_gui_icon, &H<mark::none>::call>("icontype"),
		group<&parse_gui_icon, &H<mark::shield>::call>("shieldtype"),
		group<&parse_gui_window, &H<mark::none>::call>("windowtype"),
		group<&parse_gui_window, &H<mark::dialog>::call>("qa9dialogtype"),
		group<&parse_gui_textbox, &H<mark::none>::call>("textboxtype"),
		group<&parse_gui_textbox, &H<mark::edit>::call>("editboxtype"),
		group<&parse_gui_textbox, &H<mark::instant>::call>("instanttextboxtype"),
		group<&parse_gui_listbox, &H<mark::none>::call>("listboxtype"),
		group<&parse_gui_button, &H<mark::none>::call>("guibuttontype"),
		group<&parse_gui_button, &H<mark::checkbox>::call>("checkboxtype"),
		group<&parse_gui_position, &H<mark::none>::call>("positiontype"),
		group<&parse_gui_scrollbar, &H<mark::none>::call>("scrollbartype"),
		group<&parse_gui_nation_script_button, &H<mark::none>::call>("nationscriptbuttontype"),
		group<&parse_gui_province_script_button, &H<mark::none>::call>("provincescriptbuttontype"),
		group<&parse_gui_overlapping_elements_box, &H<mark::none>::call>("overlappingelementsboxtype"));
}

template<mark m>
struct window_child_handler {
	static void call(window_r& w, parsed_gui_element child, error_handler& err, int32_t line, ctx_t& ctx) {
		add_child<m>(w, std::move(child), err, line, ctx);
	}
};

constexpr auto window_block = std::apply(
	[](auto const&... children) {
		return element_block<window_r>(children...,
			value<&window_moveable>("moveable"),
			value<&window_fullscreen>("fullscreen"),
			ignore_value("upsound"),
			ignore_value("downsound"),
			ignore_value("background"),
			ignore_value("dontrender"),
			ignore_value("verticalborder"),
			ignore_value("horizontalborder"));
	},
	element_keywords<window_child_handler>());

// ---- guiTypes and the file ----

template<mark m>
struct top_level_handler {
	static void call(no_result&, parsed_gui_element e, error_handler& err, int32_t line, ctx_t& ctx) {
		auto id = append_gui_record(e.definition, err, line, ctx);
		if(!id)
			return;
		auto& stored = ctx.ui_defs.gui[size_t(id.index())];
		apply_mark(stored, m);
		stored.flags |= ui::flag_top_level;
		set_script_ids(e, id, ctx);
		if(e.extends != 0 && !e.is_position)
			ctx.ui_defs.extensions.push_back(ui::window_extension{e.extends, id, 0});
	}
};

constexpr auto gui_types_block = std::apply(
	[](auto const&... elements) { return make_block<no_result, ctx_t>(elements...); },
	element_keywords<top_level_handler>());

void read_gui_types(no_result&, token_generator& gen, error_handler& err, int32_t, ctx_t& ctx) {
	parse_gui_element_types(gen, err, ctx);
}

constexpr auto gui_file_block = make_block<no_result, ctx_t>(group_reader<&read_gui_types>("guitypes"));

} // namespace

gui_pair parse_pair(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(pair_block, gen, err, context).value;
}

parsed_gui_element parse_gui_icon(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(icon_block, gen, err, context);
}

parsed_gui_element parse_gui_window(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parsed_gui_element w = parse_block(window_block, gen, err, context);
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
	p.is_position = true;
	return p;
}

parsed_gui_element parse_gui_scrollbar(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parsed_gui_element s = parse_block(scrollbar_block, gen, err, context);
	finish_scrollbar_parts(s, err, gen.current_line, context);
	return s;
}

parsed_gui_element parse_gui_nation_script_button(token_generator& gen, error_handler& err,
	building_gfx_context& context) {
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

void parse_gui_element_types(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_block(gui_types_block, gen, err, context);
}

void parse_gui_file(token_generator& gen, error_handler& err, building_gfx_context& context) {
	context.gui_records_full_reported = false;
	parse_file(gui_file_block, gen, err, context);
}

} // namespace parsers
