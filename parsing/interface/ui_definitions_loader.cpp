// Loading of the interface definitions: fixed textures, then the sprite, sound and GUI passes.
#include "parsing/interface/ui_definitions_loader.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "parsing/interface/gfx_files.hpp"
#include "parsing/interface/gui_files.hpp"
#include "parsing/interface/sfx_files.hpp"
#include "platform/ascii.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"

namespace ui {

namespace {

enum class pass_kind { gfx, sfx, gui };

void read_files(fs::folder const& folder, native_string_view extension, pass_kind kind, bool skip_listed,
	parsers::error_handler& err, parsers::building_gfx_context& context) {
	for(auto const& found : fs::list_files(folder, extension)) {
		auto path = found.path();
		if(skip_listed && is_skipped_gui_file(path))
			continue;
		auto opened = found.open();
		if(!opened)
			continue;
		err.file_name = text::wide_to_narrow(path);
		auto contents = opened->contents();
		parsers::token_generator gen(contents.data, contents.data + contents.file_size);
		switch(kind) {
		case pass_kind::gfx:
			parsers::parse_gfx_file(gen, err, context);
			break;
		case pass_kind::sfx:
			parsers::parse_sfx_file(gen, err, context);
			break;
		case pass_kind::gui:
			parsers::parse_gui_file(gen, err, context);
			// queued script blocks point into this text
			context.gui_files.push_back(std::move(*opened));
			break;
		}
	}
}

} // namespace

bool is_skipped_gui_file(std::string_view full_path) noexcept {
	return text::ends_with_ascii_ci(full_path, "confirmbuild.gui") || text::ends_with_ascii_ci(full_path, "convoys.gui") ||
		text::ends_with_ascii_ci(full_path, "brigadeview.gui");
}

namespace {

// The definitions that only the program's worlds' interface gives, each named once: the game's
// and its mods' files lack them, and the program's own stand in.
void report_program_definitions(size_t first_new, std::set<std::string, std::less<>> const& defined, parsers::error_handler& err,
	parsers::building_gfx_context& context) {
	static constexpr auto used = parsers::make_report(parsers::report::name, " is not in the game's interface: the program's own is used\n");
	std::set<std::string, std::less<>> reported;
	auto const& names = context.top_level_names;
	for(size_t i = first_new; i < names.size(); ++i) {
		auto const& name = names[i].first;
		if(name.empty() || defined.contains(name) || !reported.insert(name).second)
			continue;
		err.warning(used, name, 0);
	}
}

} // namespace

void load_definitions(fs::file_system const& files, parsers::error_handler& err, parsers::building_gfx_context& context) {
	for(auto path : fixed_texture_paths) {
		auto collapsed = fs::collapse_double_backslashes(path);
		context.ui_defs.textures.push_back(context.state.add_key_win1252(collapsed));
		context.map_of_texture_names.insert_or_assign(collapsed, dcon::texture_id(uint16_t(context.ui_defs.textures.size())));
	}

	auto root = fs::root_folder(files);
	auto interface_folder = fs::subfolder(root, "interface");
	auto assets_folder = fs::subfolder(root, "assets");
	auto const program_interface = program_interface_folder(files);
	auto const world_interface = program_world_interface_folder(files);

	// A later sprite takes its name, and the first window of a name is the one made: the program's
	// own files are read first for sprites and last for windows, so every root's definitions win.
	if(program_interface)
		read_files(*program_interface, ".gfx", pass_kind::gfx, false, err, context);
	// The sprites of the program's worlds, their textures read from the program's folder; the names
	// as they stand now are the program's own, which its worlds' windows keep below.
	if(world_interface) {
		context.texture_prefix = std::string(world_interface_texture_prefix);
		read_files(*world_interface, ".gfx", pass_kind::gfx, false, err, context);
		context.texture_prefix.clear();
	}
	auto const program_sprites = context.map_of_names;
	read_files(assets_folder, ".gfx", pass_kind::gfx, false, err, context);
	read_files(interface_folder, ".gfx", pass_kind::gfx, false, err, context);
	read_files(interface_folder, ".sfx", pass_kind::sfx, false, err, context);
	read_files(assets_folder, ".gui", pass_kind::gui, false, err, context);
	read_files(interface_folder, ".gui", pass_kind::gui, true, err, context);
	if(program_interface)
		read_files(*program_interface, ".gui", pass_kind::gui, false, err, context);
	if(!world_interface)
		return;
	// Last, the windows of the program's worlds: those that no file above defines stand in for the
	// game's, drawn with the program's sprites and fonts even where the game has one of the same name.
	// A window the game keeps inside another (a menu bar's log) is the game's own too.
	std::set<std::string, std::less<>> defined(context.nested_window_names.begin(), context.nested_window_names.end());
	for(auto const& named : context.top_level_names)
		defined.insert(named.first);
	size_t const first_new = context.top_level_names.size();
	size_t const first_extension = context.ui_defs.extensions.size();
	size_t const first_record = context.ui_defs.gui.size();
	auto game_sprites = context.map_of_names;
	for(auto const& [name, id] : program_sprites)
		context.map_of_names.insert_or_assign(name, id);
	context.program_fonts = true;
	read_files(*world_interface, ".gui", pass_kind::gui, false, err, context);
	context.program_fonts = false;
	context.map_of_names = std::move(game_sprites);
	// What the game defines keeps its own: the program's copy of it (the top-level record and its
	// subtree, stored before it) loses its names, so that no lookup by name finds it, and a piece that
	// the program's files add to a window counts only where the game lacks it too.
	std::set<uint16_t> shadowed;
	auto& gui = context.ui_defs.gui;
	size_t subtree_start = first_record;
	for(size_t i = first_new; i < context.top_level_names.size(); ++i) {
		size_t const end = context.top_level_names[i].second.value; // the record's index + 1
		if(defined.contains(context.top_level_names[i].first)) {
			shadowed.insert(context.top_level_names[i].second.value);
			for(size_t r = subtree_start; r < end && r < gui.size(); ++r) {
				gui[r].name = 0;
				gui[r].flags = uint8_t(gui[r].flags & ~ui::flag_top_level);
			}
		}
		subtree_start = end;
	}
	auto& extensions = context.ui_defs.extensions;
	extensions.erase(std::remove_if(extensions.begin() + std::ptrdiff_t(first_extension), extensions.end(),
		[&](ui::window_extension const& e) { return shadowed.contains(e.definition.value); }), extensions.end());
	report_program_definitions(first_new, defined, err, context);
}

std::optional<fs::folder> program_world_interface_folder(fs::file_system const& files) {
	if(files.assets_folder().empty())
		return std::nullopt;
	return fs::folder{ files.assets_folder() + "/" + std::string(world_interface_folder_name) + "/interface", nullptr };
}

std::optional<fs::folder> program_interface_folder(fs::file_system const& files) {
	if(files.assets_folder().empty())
		return std::nullopt;
	return fs::folder{ files.assets_folder() + "/interface", nullptr };
}

} // namespace ui
