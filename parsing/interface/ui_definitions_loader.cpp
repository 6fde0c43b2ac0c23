// Loading of the interface definitions: fixed textures, then the sprite, sound and GUI passes.
#include "parsing/interface/ui_definitions_loader.hpp"

#include <optional>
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

	// A later sprite takes its name, and the first window of a name is the one made: the program's
	// own files are read first for sprites and last for windows, so every root's definitions win.
	if(program_interface)
		read_files(*program_interface, ".gfx", pass_kind::gfx, false, err, context);
	read_files(assets_folder, ".gfx", pass_kind::gfx, false, err, context);
	read_files(interface_folder, ".gfx", pass_kind::gfx, false, err, context);
	read_files(interface_folder, ".sfx", pass_kind::sfx, false, err, context);
	read_files(assets_folder, ".gui", pass_kind::gui, false, err, context);
	read_files(interface_folder, ".gui", pass_kind::gui, true, err, context);
	if(program_interface)
		read_files(*program_interface, ".gui", pass_kind::gui, false, err, context);
}

std::optional<fs::folder> program_interface_folder(fs::file_system const& files) {
	if(files.assets_folder().empty())
		return std::nullopt;
	return fs::folder{ files.assets_folder() + "/interface", nullptr };
}

} // namespace ui
