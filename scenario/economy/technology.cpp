// First pass over technologies and inventions: folders, schools, rows with names and pictures, and the
// blocks kept for the second pass.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>
#include "platform/file_system.hpp"

#include "core/state.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "platform/code_pages.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/modifiers.hpp"

namespace parsers {
namespace {

// Carries the category of one folder list to add_tech_folder. The default army applies when the
// key of the list is not a known category.
struct tech_category_context {
	scenario_building_context& outer_context;
	culture::tech_category category = culture::tech_category::army;
};

void parse_tech_folders(token_generator& gen, error_handler& err, scenario_building_context& context);
void parse_tech_schools(token_generator& gen, error_handler& err, scenario_building_context& context);
void make_technology_folders(std::string_view key, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);

void make_technology(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
void make_tech_school(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context);
// The picture file of a technology in gfx/pictures/tech: name.tga, or name.tga for a name.dds, or name.png, else noimage.tga.
std::string tech_picture_file_name(fs::folder const& directory, std::string_view name, known_files const& known);
// tech_picture_file_name addresses these by position, so the order is part of its logic;
// looked_for and the directory searches use the whole list.
constexpr std::array<char const*, 3> tech_picture_extensions = {".tga", ".dds", ".png"};

void make_invention(std::string_view name, token_generator& gen, error_handler& err, int32_t line, invention_file_context& context);

// The position in this list and in the one below is cast to culture::tech_category, so both must
// follow the enum: index 2 is commerce in each.
constexpr std::array<std::string_view, 9> category_keys = {"army_tech", "navy_tech", "commerce_tech", "culture_tech",
	"industry_tech", "military_theory_tech", "population_tech", "diplomacy_tech", "flavor_tech"};
constexpr std::array<std::string_view, 9> invention_file_names = {"army_inventions.txt", "navy_inventions.txt",
	"commerce_inventions.txt", "culture_inventions.txt", "industry_inventions.txt", "military_theory_inventions.txt",
	"population_inventions.txt", "diplomacy_inventions.txt", "flavor_inventions.txt"};

constexpr auto unknown_category = make_report("Unknown technology category ", report::name, " in file ", report::file, "\n");
constexpr auto refused_category_file = make_report("Technology category ", report::name,
	" does not name a file of the technologies folder (", report::file, " line ", report::line, ")\n");
constexpr auto too_many_folders = make_report("Too many technology folders: ", report::name, " was not added (", report::file,
	" line ", report::line, ")\n");
constexpr auto too_many_technologies = make_report("Too many technologies: ", report::name, " was not created (", report::file,
	" line ", report::line, ")\n");
constexpr auto too_many_inventions = make_report("Too many inventions: ", report::name, " was not created (", report::file,
	" line ", report::line, ")\n");
constexpr auto too_many_modifiers = make_report("Too many modifiers: ", report::name, " was not created (", report::file,
	" line ", report::line, ")\n");

// The limits are compared with the current size before a row is created, so a table may reach its
// limit but not pass it.
constexpr uint32_t technology_capacity = 400;
constexpr uint32_t invention_capacity = 900;
constexpr uint32_t modifier_capacity = 10000;
// Folder indexes are 8 bits wide.
constexpr size_t folder_capacity = 256;

void add_tech_folder(tech_category_context& c, std::string_view name, error_handler& err, int32_t line) {
	auto& state = c.outer_context.state;
	auto& folders = state.culture_definitions.tech_folders;
	// The test keeps the cast below exact: the 256th folder gets index 255, and a 257th would wrap
	// round to 0.
	if(folders.size() >= folder_capacity) {
		err.error(too_many_folders, name, line);
		return;
	}
	folders.push_back(culture::folder_info{state.add_key_win1252(name), c.category});
	// A folder name listed twice stays in the list twice, and the map leads to the later entry.
	c.outer_context.map_of_tech_folders.insert_or_assign(name, uint8_t(folders.size() - 1));
}
inline constexpr auto folder_list_block = make_block<no_result, tech_category_context>(free_value<&add_tech_folder>());

inline constexpr auto tech_folders_block = make_block<no_result, scenario_building_context>(any_group<&make_technology_folders>());
inline constexpr auto technologies_file = make_block<no_result, scenario_building_context>(any_group<&make_technology>());
inline constexpr auto tech_schools_block = make_block<no_result, scenario_building_context>(any_group<&make_tech_school>());
inline constexpr auto inventions_file = make_block<no_result, invention_file_context>(any_group<&make_invention>());
// The folders block does more than list names: for each category it also opens and reads the
// matching file of technologies, so technology rows are created while this file is still being
// parsed.
inline constexpr auto technology_file = make_block<no_result, scenario_building_context>(
	group<&parse_tech_folders>("folders"),
	group<&parse_tech_schools>("schools"));

// A category key names a file of the technologies folder: no separators, no drive, no "..".
bool is_plain_file_name(std::string_view key) {
	return key.find_first_of("/\\:") == std::string_view::npos && key.find("..") == std::string_view::npos;
}

fs::folder tech_picture_folder(sys::state const& s) {
	auto const root = fs::root_folder(s.file_roots);
	return fs::subfolder(fs::subfolder(fs::subfolder(root, "gfx"), "pictures"), "tech");
}

// True when each picture file the name may have is known to be there or not.
bool looked_for(std::string const& name, known_files const& known) {
	auto const wide = text::narrow_to_wide(name);
	// One extension without a recorded answer is enough to return false, and the name is then
	// searched for again with all three.
	for(auto const* extension : tech_picture_extensions)
		if(!known.found.contains(wide + text::narrow_to_wide(extension)))
			return false;
	return true;
}

// The names a file of technologies gives its blocks (name = { ... } at its top level), in order.
std::vector<std::string> top_level_block_names(std::string_view text) {
	std::vector<std::string> names;
	token_generator gen(text);
	int32_t depth = 0;
	while(true) {
		auto const t = gen.get();
		if(t.type == token_type::end_of_file)
			break;
		if(t.type == token_type::open_brace) {
			++depth;
		} else if(t.type == token_type::close_brace) {
			// A surplus closing brace must not push the depth below 0, or the names after it would
			// no longer be seen as top level.
			depth = std::max(depth - 1, 0);
		} else if(depth == 0 && t.type == token_type::identifier && gen.peek().type == token_type::special_identifier &&
				  gen.peek().content == "=" && gen.peek_second().type == token_type::open_brace) {
			// The tokens after the name were only peeked at, so the opening brace is still read by
			// the next round and raises the depth.
			names.emplace_back(t.content);
		}
	}
	return names;
}

// The picture of a technology: its gfx object, made with its texture on first use of the path.
dcon::gfx_object_id technology_picture(std::string_view name, error_handler& err, int32_t line, scenario_building_context& context) {
	// The path doubles as the key of the map of graphics objects. Technologies without a picture
	// of their own all arrive at noimage.tga and therefore share one object.
	std::string const path = fs::collapse_double_backslashes(
		"gfx\\pictures\\tech\\" + tech_picture_file_name(tech_picture_folder(context.state), name, context.tech_pictures));
	auto& gfx_context = context.gfx_context;
	if(auto it = gfx_context.map_of_names.find(path); it != gfx_context.map_of_names.end())
		return it->second;
	auto& gfx = gfx_context.ui_defs.gfx;
	// Ids are 16 bits wide and 0 is the null id, which leaves 65535 usable values. When the table
	// is full the technology keeps a null picture, and an error is logged.
	if(int32_t(gfx.size()) >= ui::max_definition_records) {
		err.error_at_line({"more than 65535 sprites; ", path, " was not added on line "}, line);
		return dcon::gfx_object_id();
	}
	gfx.emplace_back();
	// Taken after the new entry is added, so the id is one more than its index: the first object
	// has id 1 and index 0.
	auto const id = dcon::gfx_object_id(uint16_t(gfx.size()));
	gfx_context.map_of_names.insert_or_assign(path, id);
	auto const texture = find_or_add_texture(path, gfx_context, err, line);
	gfx[id.index()].primary_texture_handle = texture;
	return id;
}

} // namespace

// The comparison is exact, including case, whereas category keys in the technology file are
// matched without regard to case. A file name outside the list yields none_of_them, which callers
// have to handle.
culture::tech_category invention_category_of_file(std::string_view file_name) {
	for(size_t i = 0; i < invention_file_names.size(); ++i) {
		if(invention_file_names[i] == file_name)
			return culture::tech_category(i);
	}
	return culture::tech_category::none_of_them;
}

void parse_technology_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(technology_file, gen, err, context);
}

namespace {

void parse_tech_folders(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_block(tech_folders_block, gen, err, context);
}

void parse_tech_schools(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_block(tech_schools_block, gen, err, context);
}

void parse_tech_folder_list(token_generator& gen, error_handler& err, tech_category_context& context) {
	(void)parse_block(folder_list_block, gen, err, context);
}

} // namespace

void parse_technologies_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(technologies_file, gen, err, context);
}

namespace {

void make_technology_folders(std::string_view key, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	// One category takes two steps: its folder list is read from the current block, then the file
	// named after the key is read for its technologies. An unknown key is reported, but both steps
	// still run, with the folders filed under army.
	tech_category_context category{context};
	size_t i = 0;
	while(i < category_keys.size() && !equals_ascii_ci(key, category_keys[i]))
		++i;
	if(i < category_keys.size())
		category.category = culture::tech_category(i);
	else
		err.error(unknown_category, key, line);
	parse_tech_folder_list(gen, err, category);

	// The folder list has been consumed by now, so returning here leaves the outer generator at
	// the end of the block, ready for the next category.
	if(!is_plain_file_name(key)) {
		err.error(refused_category_file, key, line);
		return;
	}
	auto const folder = fs::subfolder(fs::root_folder(context.state.file_roots), "technologies");
	auto file = fs::open_file(folder, text::win1250_to_wide(std::string(key) + ".txt"));
	// A category without a file is accepted without a report; its folders remain.
	if(!file)
		return;
	auto const contents = file->contents();
	// The pictures its technologies may have are looked for at once, before they are made one by one:
	// those of the names not looked for ahead.
	auto names = top_level_block_names(std::string_view(contents.data, size_t(contents.file_size)));
	// If look_for_technology_pictures has already covered this file, no names are left and the
	// directory is not searched again.
	std::erase_if(names, [&](std::string const& name) { return looked_for(name, context.tech_pictures); });
	if(!names.empty())
		look_for_files(names, tech_picture_folder(context.state), tech_picture_extensions, context.tech_pictures);
	token_generator file_gen(contents.data, contents.data + contents.file_size);
	// Reports take the file name from the error handler, so it is switched to the inner file while
	// that is parsed and put back afterwards for the rest of the outer one.
	std::string outer_name = std::move(err.file_name);
	err.file_name = std::string(key) + ".txt";
	parse_technologies_file(file_gen, err, context);
	err.file_name = std::move(outer_name);
	// make_technology has stored generators that point into this file's text for the second pass.
	// The file is therefore kept open in the context; if it were closed here, they would refer to
	// text that is gone.
	context.invention_files.push_back(std::move(*file));
}

void make_technology(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	auto& state = context.state;
	auto& container = state.container;
	if(container.technology_size() >= technology_capacity) {
		err.error(too_many_technologies, name, line);
		gen.discard_group();
		return;
	}
	auto const id = container.create_technology();
	container.technology.name[id] = state.add_key_win1252(name);
	container.technology.desc[id] = state.add_key_win1252(std::string(name) + "_desc");
	// The generator is copied while it stands just inside the block, so the second pass can read
	// the contents from there. This must happen before discard_group, which moves the original
	// past the block. When a name is repeated, the map keeps the later row and its contents.
	context.map_of_technologies.insert_or_assign(name, pending_content<dcon::technology_id>{gen, id});
	container.technology.image[id] = technology_picture(name, err, line, context);
	gen.discard_group();
}

std::string tech_picture_file_name(fs::folder const& directory, std::string_view name, known_files const& known) {
	auto const wide = text::narrow_to_wide(name);
	auto has = [&](char const* extension) { return known.exists(directory, wide + text::narrow_to_wide(extension)); };
	// Either extension gives the .tga name, so the path, and with it the graphics object, is the
	// same whichever of the two files is present. A .png counts only if both are absent.
	if(has(tech_picture_extensions[0]) || has(tech_picture_extensions[1]))
		return std::string(name) + ".tga";
	if(has(tech_picture_extensions[2]))
		return std::string(name) + ".png";
	return "noimage.tga";
}

void make_tech_school(std::string_view name, token_generator& gen, error_handler& err, int32_t line, scenario_building_context& context) {
	auto& state = context.state;
	auto& container = state.container;
	// Schools share the modifier table with the other modifiers, so the limit applies to all of
	// them together.
	if(container.modifier_size() >= modifier_capacity) {
		err.error(too_many_modifiers, name, line);
		gen.discard_group();
		return;
	}
	// A school is read completely in this pass, unlike a technology: parse_modifier_base consumes
	// the block, so no discard_group is needed on this path.
	auto const id = container.create_modifier();
	context.map_of_modifiers.insert_or_assign(name, id);
	container.modifier.name[id] = state.add_key_win1252(name);
	container.modifier.desc[id] = state.add_key_win1252(std::string(name) + "_desc");
	// A school is a national modifier: provincial keys count through their national counterparts.
	set_modifier_values(id, parse_modifier_base(gen, err, context), modifier_storage::national_only, state);
}

} // namespace

// The category must be set in the context beforehand, as each invention of the file is stamped
// with it.
void parse_inventions_file(token_generator& gen, error_handler& err, invention_file_context& context) {
	(void)parse_file(inventions_file, gen, err, context);
}

namespace {

void make_invention(std::string_view name, token_generator& gen, error_handler& err, int32_t line, invention_file_context& context) {
	auto& state = context.outer_context.state;
	auto& container = state.container;
	if(container.invention_size() >= invention_capacity) {
		err.error(too_many_inventions, name, line);
		gen.discard_group();
		return;
	}
	auto const id = container.create_invention();
	container.invention.name[id] = state.add_key_win1252(name);
	container.invention.desc[id] = state.add_key_win1252(std::string(name) + "_desc");
	container.invention.technology_type[id] = uint8_t(context.category);
	// Works like the entry for a technology: the copy marks the start of the block for the second
	// pass. The caller has to keep the text of the inventions file alive until then.
	context.outer_context.map_of_inventions.insert_or_assign(name, pending_content<dcon::invention_id>{gen, id});
	gen.discard_group();
}

} // namespace

// Gathers the names from every .txt file of the technologies folder and looks for their pictures
// in one search. It reads the state without changing it and returns its findings, so it can run
// before the technology files are parsed; make_technology_folders then searches just for names it
// did not cover.
known_files look_for_technology_pictures(sys::state const& s) {
	std::vector<std::string> names;
	for(auto const& f : fs::list_files(fs::subfolder(fs::root_folder(s.file_roots), "technologies"), ".txt")) {
		auto const file = f.open();
		// A file that cannot be opened is passed over, because its names can still be looked for
		// when its category is read.
		if(!file)
			continue;
		auto const contents = file->contents();
		auto of_file = top_level_block_names(std::string_view(contents.data, size_t(contents.file_size)));
		// The strings are moved, as of_file is not used again. They own their characters, so the
		// file may close at the end of this round.
		names.insert(names.end(), std::make_move_iterator(of_file.begin()), std::make_move_iterator(of_file.end()));
	}
	known_files known;
	look_for_files(names, tech_picture_folder(s), tech_picture_extensions, known);
	return known;
}

} // namespace parsers
