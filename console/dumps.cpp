// The console's text, out-of-sync and economy dumps.
#include "console/dumps.hpp"

#include <atomic>

#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "parsing/text/values.hpp"
#include "platform/user_folders.hpp"
#include "serialization/game_files.hpp"
#include "text/names.hpp"

namespace console {

namespace {
constexpr std::string_view check_mark = "\xE2\x9C\x94"; // ✔
constexpr std::string_view cross_mark = "\xE2\x9C\x98"; // ✘
} // namespace

// The result lets a caller that writes several files stop at the first failure; the message has
// already been sent by then.
bool write_dump_file(line_sink& out, std::string_view name, std::string_view contents) {
	auto const folder = fs::oos_folder();
	if(fs::write_file(folder, native_string(name), contents.data(), uint32_t(contents.size())))
		return true;
	out.write_line("?RCould not write ?W" + std::string(name) + "?R in ?W" + std::string(folder.relative_path));
	return false;
}

void write_out_of_sync_files(sys::state& state, line_sink& out) {
	// No return stands between this and the last line, so the cursor goes back to normal even when
	// a dump fails.
	window::set_cursor(state, window::cursor_type::busy);
	auto const folder = std::string(fs::oos_folder().relative_path);
	// Each dump is tried whatever became of the one before, and each failure gets its own line.
	if(!sys::write_out_of_sync_dump(state))
		out.write_line("?RCould not write ?Wsave.bin?R and ?Wall_save.bin?R in ?W" + folder);
	if(!sys::write_scenario_dump(state))
		out.write_line("?RCould not write ?Wscen.bin?R and ?Wall_scen.bin?R in ?W" + folder);
	if(!sys::write_unsaved_dump(state))
		out.write_line("?RCould not write ?Wunsaved.bin?R in ?W" + folder);
	out.write_line("Check \"" + folder + "\" for the OOS dump");
	window::set_cursor(state, window::cursor_type::normal);
}

void write_tag_localisations(sys::state const& state, line_sink& out) {
	// The file opens with an empty line. Each identity then gives two rows, the tag with the name
	// and the tag plus "_ADJ" with the adjective, split by a semicolon.
	std::string text = "\n";
	uint32_t const count = state.container.national_identity_size();
	for(uint32_t i = 0; i < count; ++i) {
		auto const id = dcon::national_identity_id::from_index(int32_t(i));
		auto const tag = nations::identifying_int_to_tag(state.container.national_identity.identifying_int[id]);
		text.append(tag).append(";").append(text::key_to_plain_string(state, state.container.national_identity.name[id]));
		text.append("\n");
		text.append(tag).append("_ADJ;").append(text::key_to_plain_string(state, state.container.national_identity.adjective[id]));
		text.append("\n");
	}
	// Stopping at the first failure, here and in the loop below, gives one red line instead of up
	// to eleven for the same folder.
	if(!write_dump_file(out, "pandn_localisations.txt", text))
		return;
	for(auto const* name : {"technologies.csv", "inventions.csv", "ideologies.csv", "issue_options.csv", "issues.csv",
			"cultures.csv", "religions.csv", "government_type.csv", "decisions.csv", "events.csv"})
		if(!write_dump_file(out, name, "\n"))
			return;
}

// Adds the same cell to all three texts, so that a column means the same commodity in each table.
void write_economy_dump_header(sys::state& state, dcon::commodity_id c) {
	auto& cc = state.console_cheats;
	auto const name = text::key_to_plain_string(state, state.container.commodity.name[c]) + ",";
	cc.prices_dump_text += name;
	cc.demand_dump_text += name;
	cc.supply_dump_text += name;
}

// Runs under the frame's hold of the game: the daily rows are appended while the game thread holds
// it alone, so the header never lands inside a row.
void toggle_economy_dump(sys::state& state, line_sink& out) {
	auto& cc = state.console_cheats;
	// The flag is a plain byte in the state. While an atomic_ref to it exists, every access must
	// go through an atomic_ref as well.
	std::atomic_ref<uint8_t> const flag(cc.economy_dump);
	// Switching off only lowers the flag; text gathered so far stays in the three strings.
	if(flag.load()) {
		flag.store(0);
		out.write_line(cross_mark);
		return;
	}
	flag.store(1);
	uint32_t const count = state.container.commodity_size();
	// Columns follow the commodity index from 0. Nothing is cleared first, so switching on again
	// adds another header below whatever the texts still hold.
	for(uint32_t i = 0; i < count; ++i)
		write_economy_dump_header(state, dcon::commodity_id::from_index(int32_t(i)));
	cc.prices_dump_text += "\n";
	cc.demand_dump_text += "\n";
	cc.supply_dump_text += "\n";
	out.write_line(check_mark);
}

} // namespace console
