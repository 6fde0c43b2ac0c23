// GUI layout files (.gui): element parsers, the order in which records are stored, scrollbar parts, pairs.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "parsing/text/error_handler.hpp"
#include "parsing/interface/gfx_context.hpp"
#include "core/interface/gui_element_definition.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

enum class gui_script_kind : uint8_t { none, province, nation };

// A script button among a window's direct children: its place in the child list, its kind and the
// positions of its kept blocks (-1 where there is none).
struct gui_script_child {
	int32_t position = 0;
	gui_script_kind script = gui_script_kind::none;
	int32_t allow_index = -1;
	int32_t effect_index = -1;
};

// What an element parser hands back to the block that declared the element.
struct parsed_gui_element {
	ui::element_definition definition{};
	uint32_t extends = 0; // text_key, 0 when absent
	std::string_view name_text; // the "name" value as written, for naming scrollbar parts
	bool is_position = false; // declared with "positiontype"
	// script buttons: the positions of the kept blocks in their passes' queues
	gui_script_kind script = gui_script_kind::none;
	int32_t allow_index = -1;
	int32_t effect_index = -1;
	// windows: direct children in declaration order
	std::vector<ui::element_definition> children;
	std::vector<gui_script_child> child_scripts;
	bool children_overflow_reported = false;
	// windows: the names of the windows inside it, at any depth
	std::vector<std::string_view> window_names_inside;
	// scrollbars: parts in declaration order, their own names, and the names of slots 0 to 5
	std::vector<ui::element_definition> parts;
	std::vector<std::string_view> part_own_names;
	std::array<std::string_view, 6> part_names{};
};

struct gui_pair {
	int32_t x = 0;
	int32_t y = 0;
};

// Reads a whole .gui file: its "guiTypes" blocks.
void parse_gui_file(token_generator& gen, error_handler& err, building_gfx_context& context);
void parse_gui_element_types(token_generator& gen, error_handler& err, building_gfx_context& context);
// The element parsers, called after the element's "{".
[[nodiscard]] parsed_gui_element parse_gui_icon(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_window(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_textbox(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_listbox(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_button(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_position(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_scrollbar(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_nation_script_button(token_generator& gen, error_handler& err,
	building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_province_script_button(token_generator& gen, error_handler& err,
	building_gfx_context& context);
[[nodiscard]] parsed_gui_element parse_gui_overlapping_elements_box(token_generator& gen, error_handler& err,
	building_gfx_context& context);
// A number pair block: keys x and y, or two bare numbers.
[[nodiscard]] gui_pair parse_pair(token_generator& gen, error_handler& err, building_gfx_context& context);

// Position of the last part whose name equals name without regard to ASCII case; -1 when none.
[[nodiscard]] int32_t last_child_named(std::vector<std::string_view> const& part_names, std::string_view name) noexcept;
// Orders a scrollbar's parts into their slots, stores them and sets first_child and child_count.
void finish_scrollbar_parts(parsed_gui_element& scrollbar, error_handler& err, int32_t line,
	building_gfx_context& context);
// Stores a window's direct children, sets first_child and child_count, and gives queued script
// blocks of child script buttons their element ids.
void finish_window_children(parsed_gui_element& window, error_handler& err, int32_t line,
	building_gfx_context& context);
// Names the stored record of a script button as the target of its kept allow and effect blocks.
void set_script_targets(gui_script_kind script, int32_t allow_index, int32_t effect_index, ui::element_definition_id id,
	building_gfx_context& context);
// The mark of a definition being built whose sprite no sprite file defines: the position + 1 of its
// name in the context's missing sprite names, 0 for none, kept in the record's reserved bytes.
inline void mark_missing_sprite(ui::element_definition& d, uint16_t mark) noexcept {
	d.reserved[0] = uint8_t(mark & 0xFF);
	d.reserved[1] = uint8_t(mark >> 8);
}
inline uint16_t missing_sprite_mark(ui::element_definition const& d) noexcept {
	return uint16_t(d.reserved[0] | d.reserved[1] << 8);
}
// Appends one record; a full vector (65535 records) is reported once per file and gives 0. A marked
// record's sprite name goes to the definitions' missing sprites, and the stored record keeps no mark.
[[nodiscard]] ui::element_definition_id append_gui_record(ui::element_definition const& def, error_handler& err, int32_t line,
	building_gfx_context& context);

} // namespace parsers
