// Loading of the interface definitions from the .gfx, .sfx and .gui files of the content roots and assets.
#pragma once
#include <optional>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/interface/gfx_context.hpp"
#include "platform/file_system.hpp"

namespace ui {

// Paths of the three textures that keep the ids 1, 2 and 3.
inline constexpr std::string_view fixed_texture_paths[3] = {
	"gfx\\interface\\small_tiles_dialog.tga",
	"gfx\\interface\\tiles_dialog.tga",
	"gfx\\interface\\transparency.tga",
};

// Registers the fixed textures, then reads, in this order: the .gfx files of assets, the .gfx files of
// interface, the .sfx files of interface, the .gui files of assets and the .gui files of interface
// (but confirmbuild.gui, convoys.gui and brigadeview.gui). The program's own interface files (the
// "interface" folder of its assets folder, when one is set, then its worlds' interface below) are the
// lowest root: their .gfx files are read before all others (a later sprite of a name wins) and their
// .gui files after all others (the first window of a name wins). GUI files stay mapped in the context. Expects empty definitions.
// Problems go to err; nothing is fatal.
void load_definitions(fs::file_system const& files, parsers::error_handler& err, parsers::building_gfx_context& context);

// The program's own interface folder (an operating-system folder); none without an assets folder.
[[nodiscard]] std::optional<fs::folder> program_interface_folder(fs::file_system const& files);

// The interface folder of the program's own worlds, below its assets folder: its window and sprite
// files, whose windows stand in for those a game's interface lacks (read after every other GUI
// file, with the program's sprites; each one used is named once among the warnings). None without
// an assets folder. The one place that names that folder.
inline constexpr std::string_view world_interface_folder_name = "world_interface";
// Where the textures of those sprites are found: in the program's assets folder. The base names of
// those windows' fonts begin with it too: their bitmap fonts are read from "gfx/fonts" there.
inline constexpr std::string_view world_interface_texture_prefix = "assets\\world_interface\\";
[[nodiscard]] std::optional<fs::folder> program_world_interface_folder(fs::file_system const& files);

// True for a path that the GUI pass of interface skips (compared from its end, any letter case).
[[nodiscard]] bool is_skipped_gui_file(std::string_view full_path) noexcept;

} // namespace ui
