// Block tables of the .gfx files: sprite types, sprite blocks, object types and unit model actors.
#include "parsing/interface/gfx_files.hpp"

#include "parsing/text/block_parser.hpp"
#include "parsing/interface/gui_files.hpp"

namespace parsers {

namespace {

using ctx_t = building_gfx_context;

void skip_group(no_result&, token_generator& gen, error_handler&, int32_t, ctx_t&) {
	gen.discard_group();
}

// ---- sprite block ----

void gfx_single_size(gfx_object& o, association_type, int32_t v, error_handler&, int32_t, ctx_t&) {
	o.single_size = v;
	o.has_single_size = true;
}
void gfx_size_pair(gfx_object& o, gui_pair p, error_handler&, int32_t, ctx_t&) {
	o.size_x = p.x;
	o.size_y = p.y;
	o.has_size_pair = true;
}
void gfx_border_size(gfx_object& o, gui_pair p, error_handler&, int32_t, ctx_t&) {
	o.border_x = p.x;
	o.border_y = p.y;
	o.has_border_size = true;
}
void gfx_texture_1(gfx_object& o, association_type, std::string_view v, error_handler&, int32_t line, ctx_t&) {
	o.texture_file_1 = v;
	o.texture_file_1_line = line;
}
void gfx_texture_2(gfx_object& o, association_type, std::string_view v, error_handler&, int32_t line, ctx_t&) {
	o.texture_file_2 = v;
	o.texture_file_2_line = line;
}
void gfx_click_sound(gfx_object& o, association_type, std::string_view, error_handler&, int32_t, ctx_t&) {
	o.click_sound = true;
}
void gfx_skip_group(gfx_object&, token_generator& gen, error_handler&, int32_t, ctx_t&) {
	gen.discard_group();
}

constexpr auto gfx_object_block = make_block<gfx_object, ctx_t>(
	field<&gfx_object::name>("name"),
	value<&gfx_single_size>("size"),
	value<&gfx_texture_1>("texturefile"),
	value<&gfx_texture_1>("texturefile1"),
	value<&gfx_texture_2>("texturefile2"),
	field<&gfx_object::frames>("noofframes"),
	field<&gfx_object::horizontal>("horizontal"),
	field<&gfx_object::horizontal>("horisontal"),
	field<&gfx_object::always_transparent>("allwaystransparent"),
	field<&gfx_object::flip_v>("flipv"),
	field<&gfx_object::transparency_check>("transparencecheck"),
	value<&gfx_click_sound>("clicksound"),
	ignore_value("loadtype"),
	ignore_value("linewidth"),
	ignore_value("noreftype"),
	ignore_value("effectfile"),
	ignore_value("norefcount"),
	group<&parse_pair, &gfx_size_pair>("size"),
	group<&parse_pair, &gfx_border_size>("bordersize"),
	group_reader<&gfx_skip_group>("color"),
	group_reader<&gfx_skip_group>("color2"),
	group_reader<&gfx_skip_group>("colortwo"));

// ---- sprite types ----

template<uint8_t type>
void add_sprite(no_result&, gfx_object o, error_handler& err, int32_t line, ctx_t& ctx) {
	auto reg = register_gfx_object(o, ctx, err, line);
	if(reg.object)
		reg.object->flags |= type;
}
void add_progress_bar(no_result&, gfx_object o, error_handler& err, int32_t line, ctx_t& ctx) {
	auto reg = register_gfx_object(o, ctx, err, line);
	if(reg.object) {
		reg.object->flags |= reg.horizontal ? ui::gfx_object::horizontal_progress_bar
											: ui::gfx_object::vertical_progress_bar;
	}
}

constexpr auto sprite_types_block = make_block<no_result, ctx_t>(
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::generic_sprite>>("spritetype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::bordered_rect>>("corneredtilespritetype"),
	group<&parse_gfx_object, &add_progress_bar>("progressbartype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::flag_mask>>("maskedshieldtype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::tile_sprite>>("tilespritetype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::text_sprite>>("textspritetype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::barchart>>("barcharttype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::piechart>>("piecharttype"),
	group<&parse_gfx_object, &add_sprite<ui::gfx_object::linegraph>>("linecharttype"),
	group_reader<&skip_group>("scrollingsprite"));

// ---- unit model actors ----

void actor_skip_group(emfx_actor&, token_generator& gen, error_handler&, int32_t, ctx_t&) {
	gen.discard_group();
}

constexpr auto emfx_actor_block = make_block<emfx_actor, ctx_t>(
	field<&emfx_actor::name>("name"),
	field<&emfx_actor::actorfile>("actorfile"),
	field<&emfx_actor::idle>("idle"),
	field<&emfx_actor::attack>("attack"),
	field<&emfx_actor::move>("move"),
	field<&emfx_actor::scale>("scale"),
	group_reader<&actor_skip_group>("attach"),
	group_reader<&actor_skip_group>("animation"));

void add_actor(no_result&, emfx_actor a, error_handler& err, int32_t line, ctx_t& ctx) {
	make_emfx_actor(a, ctx, err, line);
}

constexpr auto object_types_block = make_block<no_result, ctx_t>(
	group<&parse_gfx_emfx_actor, &add_actor>("emfxactortype"),
	group_reader<&skip_group>("mapinfo"),
	group_reader<&skip_group>("flagtype"),
	group_reader<&skip_group>("meshtype"),
	group_reader<&skip_group>("arrowtype"),
	group_reader<&skip_group>("battlearrow"),
	group_reader<&skip_group>("maptexttype"),
	group_reader<&skip_group>("provincetype"),
	group_reader<&skip_group>("billboardtype"),
	group_reader<&skip_group>("projectiontype"),
	group_reader<&skip_group>("animatedmaptext"),
	group_reader<&skip_group>("provincewatertype"),
	group_reader<&skip_group>("progressbar3dtype"),
	group_reader<&skip_group>("unitstatsbillboardtype"));

// ---- file ----

void read_sprite_types(no_result&, token_generator& gen, error_handler& err, int32_t, ctx_t& ctx) {
	parse_gfx_sprite_types(gen, err, ctx);
}
void read_object_types(no_result&, token_generator& gen, error_handler& err, int32_t, ctx_t& ctx) {
	parse_gfx_object_types(gen, err, ctx);
}

constexpr auto gfx_file_block = make_block<no_result, ctx_t>(
	group_reader<&read_sprite_types>("spritetypes"),
	group_reader<&read_object_types>("objecttypes"),
	group_reader<&skip_group>("bitmapfonts"),
	group_reader<&skip_group>("lighttypes"),
	group_reader<&skip_group>("fonts"));

} // namespace

void parse_gfx_file(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_file(gfx_file_block, gen, err, context);
}

void parse_gfx_sprite_types(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_block(sprite_types_block, gen, err, context);
}

gfx_object parse_gfx_object(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(gfx_object_block, gen, err, context);
}

void parse_gfx_object_types(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_block(object_types_block, gen, err, context);
}

emfx_actor parse_gfx_emfx_actor(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(emfx_actor_block, gen, err, context);
}

} // namespace parsers
