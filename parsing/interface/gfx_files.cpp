// Block tables of the .gfx files: sprite types, sprite blocks, object types and unit model actors.
#include "parsing/interface/gfx_files.hpp"

#include "parsing/text/block_parser.hpp"
#include "parsing/interface/gui_files.hpp"
#include "core/interface/ui_definitions.hpp"

namespace parsers {

namespace {

using ctx_t = building_gfx_context;

// ---- sprite block ----

void gfx_single_size(gfx_object& o, int32_t v) {
	// The flag tells a given size of 0 from no size at all; registration leaves the record's
	// default size alone when neither size flag is set.
	o.single_size = v;
	o.has_single_size = true;
}
// Kept apart from the single size: when a block gives both forms, registration applies the pair
// last and it wins.
void gfx_size_pair(gfx_object& o, gui_pair p) {
	o.size_x = p.x;
	o.size_y = p.y;
	o.has_size_pair = true;
}
void gfx_border_size(gfx_object& o, gui_pair p) {
	o.border_x = p.x;
	o.border_y = p.y;
	o.has_border_size = true;
}
// The path is stored as a view, without a copy, so the text behind it must outlive registration.
// The line is kept so that a texture error names the texture's line, not the sprite's.
void gfx_texture_1(gfx_object& o, std::string_view v, error_handler&, int32_t line) {
	o.texture_file_1 = v;
	o.texture_file_1_line = line;
}
void gfx_texture_2(gfx_object& o, std::string_view v, error_handler&, int32_t line) {
	o.texture_file_2 = v;
	o.texture_file_2_line = line;
}
// Only the presence of the key counts; its value is dropped.
void gfx_click_sound(gfx_object& o, std::string_view) {
	o.click_sound = true;
}

// "size" stands twice because it has two forms: a plain number goes to gfx_single_size, a braced
// pair to gfx_size_pair. Both spellings of the first texture share one slot, so the later one read
// wins, and the same holds for the two spellings of horizontal.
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
	ignore_group("color"),
	ignore_group("color2"),
	ignore_group("colortwo"));

// ---- sprite types ----

template<uint8_t type>
void add_sprite(ctx_t& ctx, gfx_object&& o, error_handler& err, int32_t line) {
	// Registration assigns the whole flags byte, so the type bit can only be added afterwards. The
	// record pointer is used at once, because storing the next sprite may move the vector's
	// storage.
	auto reg = register_gfx_object(o, ctx, err, line);
	if(reg.object)
		reg.object->flags |= type;
}
// Direction is part of the type here: the block's horizontal key, true when left out, picks one of
// two flags.
void add_progress_bar(ctx_t& ctx, gfx_object&& o, error_handler& err, int32_t line) {
	auto reg = register_gfx_object(o, ctx, err, line);
	if(reg.object) {
		reg.object->flags |= reg.horizontal ? ui::gfx_object::horizontal_progress_bar
											: ui::gfx_object::vertical_progress_bar;
	}
}

// The sprite kinds share one block reader; the group key alone decides which type flag the record
// gets.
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
	ignore_group("scrollingsprite"));

// ---- unit model actors ----

constexpr auto emfx_actor_block = make_block<emfx_actor, ctx_t>(
	field<&emfx_actor::name>("name"),
	field<&emfx_actor::actorfile>("actorfile"),
	field<&emfx_actor::idle>("idle"),
	field<&emfx_actor::attack>("attack"),
	field<&emfx_actor::move>("move"),
	field<&emfx_actor::scale>("scale"),
	ignore_group("attach"),
	ignore_group("animation"));

constexpr auto object_types_block = make_block<no_result, ctx_t>(
	group<&parse_gfx_emfx_actor, &make_emfx_actor>("emfxactortype"),
	ignore_group("mapinfo"),
	ignore_group("flagtype"),
	ignore_group("meshtype"),
	ignore_group("arrowtype"),
	ignore_group("battlearrow"),
	ignore_group("maptexttype"),
	ignore_group("provincetype"),
	ignore_group("billboardtype"),
	ignore_group("projectiontype"),
	ignore_group("animatedmaptext"),
	ignore_group("provincewatertype"),
	ignore_group("progressbar3dtype"),
	ignore_group("unitstatsbillboardtype"));

// ---- file ----

constexpr auto gfx_file_block = make_block<no_result, ctx_t>(
	group<&parse_gfx_sprite_types>("spritetypes"),
	group<&parse_gfx_object_types>("objecttypes"),
	ignore_group("bitmapfonts"),
	ignore_group("lighttypes"),
	ignore_group("fonts"));

} // namespace

// Control nests through the tables: the file table calls parse_gfx_sprite_types, whose table calls
// parse_gfx_object and then hands the finished block to add_sprite or add_progress_bar.
void parse_gfx_file(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_file(gfx_file_block, gen, err, context);
}

// Returns nothing because the add handlers put each sprite into the context as soon as its own
// block is read.
void parse_gfx_sprite_types(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_block(sprite_types_block, gen, err, context);
}

// Nothing is registered yet: the result is plain data, and a key left out keeps the default in
// gfx_object, such as one frame.
gfx_object parse_gfx_object(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(gfx_object_block, gen, err, context);
}

void parse_gfx_object_types(token_generator& gen, error_handler& err, building_gfx_context& context) {
	parse_block(object_types_block, gen, err, context);
}

// Unlike a sprite block, the result owns its strings. Keys left out give empty strings and a scale
// of 0.
emfx_actor parse_gfx_emfx_actor(token_generator& gen, error_handler& err, building_gfx_context& context) {
	return parse_block(emfx_actor_block, gen, err, context);
}

} // namespace parsers
