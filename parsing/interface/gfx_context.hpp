// The gfx part of the scenario building context: name maps of sprites, textures and actors, kept GUI script blocks.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/interface/gfx_ids.hpp"
#include "parsing/text/deferred_block.hpp"
#include "core/interface/ui_definitions.hpp"
#include "platform/file_system.hpp"

namespace parsers {

// The text services the interface readers need from the state: game text (Windows-1252) to text
// keys, and GUI font names to font ids (of the game's fonts, or of the program's own set for the
// program's windows). sys::state provides them during a build.
class text_key_source {
public:
	virtual ~text_key_source() = default;
	virtual uint32_t add_key_win1252(std::string_view text) = 0;
	virtual uint16_t name_to_font_id(std::string_view name) = 0;
	virtual uint16_t program_font_id(std::string_view name) = 0;
};

// The passes that compile the scripts of GUI script buttons, in the order they run.
enum class button_script_pass : uint8_t { nation_allows, nation_effects, province_allows, province_effects, count };
// A script block of a GUI script button; its target is the button's record, none until stored.
using pending_button_script = deferred_block<button_script_pass, ui::element_definition_id>;

struct building_gfx_context {
	building_gfx_context(text_key_source& keys, ui::definitions& defs) : state(keys), ui_defs(defs) { }

	text_key_source& state;
	ui::definitions& ui_defs;
	// The GUI files stay mapped while the script blocks that point into them wait to be compiled.
	std::vector<fs::file> gui_files;
	// Names compare byte for byte, case included; only looked up, never iterated.
	std::unordered_map<std::string, dcon::gfx_object_id> map_of_names;
	std::unordered_map<std::string, dcon::emfx_object_id> map_of_actor_names;
	std::unordered_map<std::string, dcon::texture_id> map_of_texture_names;
	deferred_queues<button_script_pass, ui::element_definition_id> button_scripts;
	bool pair_has_x = false;
	// Put before every texture path while the program's own sprite files are read, so that their
	// textures are the program's files and never a game's file of the same path.
	std::string texture_prefix;
	// Set while the program's own windows that stand in for a game's are read: their fonts are the
	// program's, never a game's font of the same name.
	bool program_fonts = false;
	// Every top-level definition stored: its name as written and its id, in the order read.
	std::vector<std::pair<std::string, ui::element_definition_id>> top_level_names;
	// The names of the windows kept inside other windows, as written (a game's menu bar may hold the
	// window that another game defines on its own).
	std::vector<std::string> nested_window_names;
	// Set once per file when the GUI record vector is full, so the report is made once.
	bool gui_records_full_reported = false;
	// The text keys of sprite names that GUI elements gave and no sprite file defined. While a
	// definition waits to be stored, its reserved bytes hold the position + 1 of its name here
	// (little-endian, 0 for none); storing it moves the name to the definitions' missing sprites.
	std::vector<uint32_t> missing_sprite_names;
};

} // namespace parsers
