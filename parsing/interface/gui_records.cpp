// Storing GUI element records: subtree-first order, children and scrollbar parts, the 8-bit and 16-bit limits.
#include <string>

#include "parsing/text/block_parser.hpp"
#include "parsing/interface/gui_files.hpp"

namespace parsers {

namespace {

// Appends a run of records as consecutive ids; answers how many fit (the rest are dropped and reported).
int32_t append_run(std::vector<ui::element_definition> const& run, error_handler& err, int32_t line,
	building_gfx_context& context) {
	// This count is always the length of a leading part of the run, and finish_window_children
	// relies on that to tell which positions were stored.
	int32_t stored = 0;
	for(auto const& def : run) {
		// A refusal means the table is full, so every later record would be refused too and
		// stopping here loses nothing more.
		if(!append_gui_record(def, err, line, context))
			break;
		++stored;
	}
	return stored;
}

} // namespace

// Called once the element's id is known, to tie its queued blocks to it. A kind other than nation
// or province sets no target.
void set_script_targets(gui_script_kind script, int32_t allow_index, int32_t effect_index, ui::element_definition_id id,
	building_gfx_context& context) {
	auto& q = context.button_scripts;
	if(script == gui_script_kind::nation) {
		q.set_target(button_script_pass::nation_allows, allow_index, id);
		q.set_target(button_script_pass::nation_effects, effect_index, id);
	} else if(script == gui_script_kind::province) {
		q.set_target(button_script_pass::province_allows, allow_index, id);
		q.set_target(button_script_pass::province_effects, effect_index, id);
	}
}

ui::element_definition_id append_gui_record(ui::element_definition const& def, error_handler& err, int32_t line,
	building_gfx_context& context) {
	auto& gui = context.ui_defs.gui;
	if(int32_t(gui.size()) >= ui::max_definition_records) {
		// The flag lives in the context, so the error appears once however many later records are
		// refused.
		if(!context.gui_records_full_reported) {
			context.gui_records_full_reported = true;
			err.error_at_line({ "more than 65535 GUI elements; the rest are not stored from line " }, line);
		}
		return ui::element_definition_id();
	}
	gui.push_back(def);
	// Ids count from 1: the id is the table size after the push, so the first record gets 1.
	// Testing the limit before the push keeps that size within 16 bits.
	auto const id = ui::element_definition_id(uint16_t(gui.size()));
	// A nonzero mark is a position in missing_sprite_names counted from 1, so mark 3 reads entry
	// 2. Only the stored copy has its mark cleared; def stays as it was.
	if(auto const mark = missing_sprite_mark(def); mark != 0) {
		mark_missing_sprite(gui.back(), 0);
		if(mark <= context.missing_sprite_names.size())
			context.ui_defs.missing_sprites.push_back(ui::missing_sprite{ id, 0, context.missing_sprite_names[mark - 1] });
	}
	return id;
}

// Only updates the window's own definition and does not store it, so the window must be appended
// after this call for its record to carry the child range.
void finish_window_children(parsed_gui_element& window, error_handler& err, int32_t line,
	building_gfx_context& context) {
	// Taken before the run is appended: with 10 records stored, first is 11 and the child at
	// position 2 gets id 13.
	auto first = int32_t(context.ui_defs.gui.size()) + 1;
	auto stored = append_run(window.children, err, line, context);
	for(auto const& s : window.child_scripts) {
		if(s.position >= stored)
			continue; // not stored: its blocks keep element 0 and are never compiled
		auto id = ui::element_definition_id(uint16_t(first + s.position));
		set_script_targets(s.script, s.allow_index, s.effect_index, id, context);
	}
	// With no children first_child addresses nothing; it must still fit in 16 bits.
	window.definition.data.window.first_child = first <= ui::max_definition_records ? uint16_t(first) : uint16_t(0);
	window.definition.data.window.child_count = uint8_t(stored);
}

int32_t last_child_named(std::vector<std::string_view> const& part_names, std::string_view name) noexcept {
	// Searching from the end makes the last of several parts with the same name win; an empty list
	// falls through to -1.
	for(int32_t i = int32_t(part_names.size()); i-- > 0;) {
		if(equals_ascii_ci(part_names[size_t(i)], name))
			return i;
	}
	return -1;
}

void finish_scrollbar_parts(parsed_gui_element& scrollbar, error_handler& err, int32_t line,
	building_gfx_context& context) {
	auto& parts = scrollbar.parts;
	auto& names = scrollbar.part_own_names;
	for(int32_t k = 0; k < 6; ++k) {
		auto const& wanted = scrollbar.part_names[size_t(k)];
		auto found = last_child_named(names, wanted);
		// An empty wanted name is skipped because it would match an unnamed part. A slot whose
		// name is not found, or that lies past the last part, is left alone.
		if(found >= 0 && !wanted.empty() && int32_t(parts.size()) > k && found != k) {
			// Both lists are swapped together so that later searches see the new places. If slot
			// 0's part is found at 3, the part that was at 0 moves to 3 and can still be found for
			// its own slot.
			std::swap(parts[size_t(found)], parts[size_t(k)]);
			std::swap(names[size_t(found)], names[size_t(k)]);
		}
	}
	auto first = int32_t(context.ui_defs.gui.size()) + 1;
	auto stored = append_run(parts, err, line, context);
	scrollbar.definition.data.scrollbar.first_child =
		first <= ui::max_definition_records ? uint16_t(first) : uint16_t(0);
	scrollbar.definition.data.scrollbar.child_count = uint8_t(stored);
}

} // namespace parsers
