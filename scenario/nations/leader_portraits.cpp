// Leader portrait sets: one leader_images row per picture set, its admiral and general sprites.
#include "scenario/nations/leader_portraits.hpp"

#include <string>

#include "core/state.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"

namespace parsers {

namespace {

// A path already registered gives back its existing id, so one picture takes up one texture record
// however often it is asked for.
dcon::texture_id portrait_texture(std::string const& path, scenario_building_context& context) {
	auto& gfx = context.gfx_context;
	if(auto it = gfx.map_of_texture_names.find(path); it != gfx.map_of_texture_names.end())
		return it->second;
	if(int32_t(gfx.ui_defs.textures.size()) >= ui::max_definition_records)
		return dcon::texture_id(); // the sprite is still made, without a picture
	gfx.ui_defs.textures.push_back(context.state.add_key_utf8(path).value);
	// Taken after the push, so the first texture has id 1 and the default id stays free to mean no
	// picture.
	auto const id = dcon::texture_id(uint16_t(gfx.ui_defs.textures.size()));
	gfx.map_of_texture_names.insert_or_assign(path, id);
	return id;
}

} // namespace

void load_leader_portraits(error_handler& err, scenario_building_context& context) {
	auto const root = fs::root_folder(context.state.file_roots);
	auto const folder = fs::subfolder(fs::subfolder(fs::subfolder(root, "gfx"), "interface"), "leaders");
	auto& c = context.state.container;
	for(auto const& f : fs::list_files(folder, ".dds")) {
		auto const name = text::wide_to_narrow(f.name());
		bool admiral = true;
		// For "british_admiral_03.dds" the set name is "british". The general marker is looked for
		// only when the admiral one is absent, so a name with both counts as an admiral.
		auto split = name.find("_admiral_");
		if(split == std::string::npos) {
			admiral = false;
			split = name.find("_general_");
			if(split == std::string::npos)
				continue;
		}
		auto const set_name = name.substr(0, split);
		dcon::leader_images_id set;
		// Files of one set share a row whether they show admirals or generals. The row is created
		// by the first file that names the set.
		if(auto const* found = context.map_of_leader_graphics.find(set_name)) {
			set = *found;
		} else {
			set = c.create_leader_images();
			if(!set) {
				static constexpr auto too_many = make_report("more than 126 leader picture sets; the portrait ", report::name,
					" was not added\n");
				err.error(too_many, name, 0);
				continue;
			}
			context.map_of_leader_graphics.try_emplace(set_name, set);
		}
		auto& sprites = context.gfx_context.ui_defs.gfx;
		// Sprite ids are 16 bits wide and start at 1, so the limit must be tested before the cast
		// below.
		if(int32_t(sprites.size()) >= ui::max_definition_records) {
			static constexpr auto full = make_report("more than 65535 sprites; the portrait ", report::name, " was not added\n");
			err.error(full, name, 0);
			continue;
		}
		// The sprite is registered under its full path, for example
		// gfx\interface\leaders\british_admiral_03.dds, and the same string is the key of its
		// texture.
		auto const path = fs::collapse_double_backslashes("gfx\\interface\\leaders\\" + name);
		auto const texture = portrait_texture(path, context);
		sprites.emplace_back();
		sprites.back().primary_texture_handle = texture;
		// The sprite was appended just before, so the size of the list is its id.
		auto const sprite = dcon::gfx_object_id(uint16_t(sprites.size()));
		context.gfx_context.map_of_names.insert_or_assign(path, sprite);
		if(admiral)
			c.leader_images.admirals.push_back(set, sprite);
		else
			c.leader_images.generals.push_back(set, sprite);
	}
}

} // namespace parsers
