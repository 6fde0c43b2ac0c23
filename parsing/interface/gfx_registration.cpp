// Registration of sprites, textures and unit model actors in the interface definitions.
#include <string>

#include "parsing/interface/gfx_files.hpp"
#include "parsing/interface/narrow_numbers.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"
#include "core/interface/ui_definitions.hpp"

namespace parsers {

std::string lowercase(std::string_view text) {
	std::string out(text);
	for(auto& c : out) {
		// Setting bit 0x20 maps 'A' (0x41) to 'a' (0x61); the range test leaves other bytes,
		// accented letters included, as they are.
		if(c >= 'A' && c <= 'Z')
			c = char(c | 0x20);
	}
	return out;
}

bool is_contained_relative_path(std::string_view path) noexcept {
	if(!path.empty() && (path[0] == '\\' || path[0] == '/'))
		return false;
	if(path.size() >= 2 && path[1] == ':')
		return false;
	size_t start = 0;
	// The <= lets the loop look at the component after a trailing separator and at an empty path.
	// "gfx/../a" splits into "gfx", ".." and "a", and the second refuses it; "a..b" passes, since
	// only a whole component counts.
	while(start <= path.size()) {
		size_t stop = start;
		while(stop < path.size() && path[stop] != '\\' && path[stop] != '/')
			++stop;
		if(path.substr(start, stop - start) == "..")
			return false;
		start = stop + 1;
	}
	return true;
}

dcon::texture_id find_or_add_texture(std::string_view path, building_gfx_context& context, error_handler& err,
	int32_t line) {
	// The prefixed, collapsed path is the texture's identity, so single and doubled backslashes
	// find one entry. Letter case still tells paths apart.
	std::string collapsed = context.texture_prefix + fs::collapse_double_backslashes(path);
	if(auto it = context.map_of_texture_names.find(collapsed); it != context.map_of_texture_names.end())
		return it->second;
	// Refused paths are not remembered, so each further use of one is reported again.
	if(!is_contained_relative_path(collapsed)) {
		err.error_at_line({ "texture path ", collapsed, " leaves the content folders on line " }, line);
		return dcon::texture_id();
	}
	if(int32_t(context.ui_defs.textures.size()) >= ui::max_definition_records) {
		err.error_at_line({ "more than 65535 textures; ", collapsed, " was not added on line " }, line);
		return dcon::texture_id();
	}
	context.ui_defs.textures.push_back(context.state.add_key_win1252(collapsed));
	// Taken after the push, the size is the 1-based id: the first texture gets 1, leaving 0 for
	// none. The limit tested above keeps the cast exact.
	auto id = dcon::texture_id(uint16_t(context.ui_defs.textures.size()));
	context.map_of_texture_names.insert_or_assign(std::move(collapsed), id);
	return id;
}

registered_gfx_object register_gfx_object(gfx_object const& obj, building_gfx_context& context, error_handler& err,
	int32_t line) {
	auto& gfx = context.ui_defs.gfx;
	if(int32_t(gfx.size()) >= ui::max_definition_records) {
		err.error_at_line({ "more than 65535 sprites; ", obj.name, " was not added on line " }, line);
		return registered_gfx_object{nullptr, obj.horizontal};
	}
	gfx.emplace_back();
	auto id = dcon::gfx_object_id(uint16_t(gfx.size()));
	// A repeated name now leads to the new sprite; the older record stays in the vector, so ids
	// already handed out keep their meaning.
	context.map_of_names.insert_or_assign(std::string(obj.name), id);

	uint8_t flags = 0;
	if(obj.always_transparent)
		flags |= ui::gfx_object::always_transparent;
	if(obj.click_sound)
		flags |= ui::gfx_object::has_click_sound;
	if(obj.flip_v)
		flags |= ui::gfx_object::flip_v;
	if(obj.transparency_check)
		flags |= ui::gfx_object::do_transparency_check;

	// Texture registration may not touch gfx, but take the record's address afterwards anyway.
	dcon::texture_id primary;
	uint16_t type_dependent = 0;
	// An absent or refused path leaves the null id, and the sprite is stored all the same.
	if(!obj.texture_file_1.empty())
		primary = find_or_add_texture(obj.texture_file_1, context, err, obj.texture_file_1_line);
	if(!obj.texture_file_2.empty())
		type_dependent = find_or_add_texture(obj.texture_file_2, context, err, obj.texture_file_2_line).value;

	auto& rec = gfx.back();
	rec.flags = flags;
	rec.number_of_frames = keep_low_bits<uint8_t>(obj.frames, err, line);
	rec.primary_texture_handle = primary;
	rec.type_dependent = type_dependent;
	if(obj.has_single_size) {
		rec.size.x = keep_low_bits<int16_t>(obj.single_size, err, line);
		rec.size.y = rec.size.x;
	}
	if(obj.has_size_pair) {
		rec.size.x = keep_low_bits<int16_t>(obj.size_x, err, line);
		rec.size.y = keep_low_bits<int16_t>(obj.size_y, err, line);
	}
	// type_dependent holds either the second texture's id or the border's x size, so a border size
	// replaces the id stored above.
	if(obj.has_border_size)
		rec.type_dependent = keep_low_bits<uint16_t>(obj.border_x, err, line);
	return registered_gfx_object{&rec, obj.horizontal};
}

void make_emfx_actor(building_gfx_context& context, emfx_actor const& actor, error_handler& err, int32_t line) {
	auto& emfx = context.ui_defs.emfx;
	// Tested before anything is added, so a refused actor leaves neither a record nor a mapped
	// name, and an earlier actor of that name stays reachable.
	if(int32_t(emfx.size()) >= ui::max_definition_records) {
		err.error_at_line({ "more than 65535 unit models; ", actor.name, " was not added on line " }, line);
		return;
	}
	emfx.emplace_back();
	auto id = dcon::emfx_object_id(uint16_t(emfx.size()));
	context.map_of_actor_names.insert_or_assign(actor.name, id);
	auto& rec = emfx.back();
	rec.name = context.state.add_key_win1252(actor.name);
	rec.actorfile = context.state.add_key_win1252(actor.actorfile);
	rec.attack = context.state.add_key_win1252(actor.attack);
	rec.idle = context.state.add_key_win1252(actor.idle);
	rec.move = context.state.add_key_win1252(actor.move);
	rec.scale = actor.scale;
}

} // namespace parsers
