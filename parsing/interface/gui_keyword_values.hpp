// Word-to-code tables of the GUI keys (orientation, alignment, click sound, step size, backgrounds, shortcuts).
#pragma once
#include <cstdint>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "core/interface/gui_element_definition.hpp"

namespace parsers {

// Each lookup answers the code of a word, or -1 when the word is not one it knows.

// "upper_left" ... "center"/"centre", any letter case -> ui::orientation
[[nodiscard]] int32_t gui_orientation_code(std::string_view value) noexcept;
// "-1.5708"/"-1.570796" -> 2, "1.5708"/"1.570796" -> 1, exact text; anything else -1
[[nodiscard]] int32_t gui_quarter_turn_code(std::string_view value) noexcept;
// "left", "right", "center"/"centre", "justified", any letter case -> ui::alignment
[[nodiscard]] int32_t gui_alignment_code(std::string_view value) noexcept;
// "click", "close_window", "start_game", exact case -> ui::click_sound_kind
[[nodiscard]] int32_t gui_click_sound_code(std::string_view value) noexcept;
// the three dialog texture paths written with doubled backslashes, any letter case -> ui::text_background
[[nodiscard]] int32_t gui_text_background_code(std::string_view value) noexcept;
// "1", "2", "0.1", "0.01", "0.001", "25" -> the scrollbar_flags bits of ui::step_size
[[nodiscard]] int32_t gui_step_size_bits(std::string_view value) noexcept;
// a key name or a single character -> Windows virtual-key code; empty -> 0
[[nodiscard]] int32_t gui_shortcut_code(std::string_view value) noexcept;

// Handlers of the GUI keys, given the element's record: each writes its field of the record, or
// appends one error line and leaves the field as it was. All but the box alignment OR their code
// into the field.
void gui_orientation(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_rotation(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_shortcut_key(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_button_alignment(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_text_alignment(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_box_alignment(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_click_sound(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_frame(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_text_background(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);
void gui_step_size(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line);

// A sprite name that no sprite file defined ("spritetype", "quadtexturesprite", "background").
inline constexpr auto unknown_gfx_object =
	make_report("referenced unknown gfx object  ", report::name, " on line ", report::line, " of file ", report::file, "\n");

} // namespace parsers
