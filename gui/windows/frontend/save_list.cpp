// The front end's save list: its items from the headers of the saves folder, their order, the rows
// and the choice of a start.
#include "gui/windows/frontend/save_list.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "network/save_stream.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"
#include "serialization/file_headers.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

bool is_bookmark_save(save_game_item const& item) noexcept {
	return item.file_name.starts_with("bookmark_");
}

save_game_ref read_save_item(sys::state const& state, native_string const& file_name, uint8_t const* start, size_t start_size,
	uint64_t file_size) {
	sys::save_header header;
	if(!sys::parse_save_header_start(start, start_size, file_size, header))
		return nullptr;
	if(std::memcmp(header.checksum.data, state.scenario_checksum.data(), state.scenario_checksum.size()) != 0)
		return nullptr;
	auto item = std::make_shared<save_game_item>();
	item->file_name = file_name;
	item->timestamp = header.timestamp;
	item->date = sys::date(header.date);
	auto const& c = state.container;
	// A file is outside input: an id its tables lack is none.
	if(header.tag != 0 && header.tag <= c.national_identity_size())
		item->identity = dcon::national_identity_id(header.tag);
	if(header.government != 0 && header.government <= c.government_type_size())
		item->government = dcon::government_type_id(header.government);
	item->name.assign(header.name, strnlen(header.name, sizeof(header.name)));
	return item;
}

void sort_save_items(std::vector<save_game_ref>& items) {
	if(items.size() < 2)
		return;
	// Bookmarks are the game's starts: a player picks one by its date, so they run earliest first;
	// the saves are picked by how recent they are.
	std::stable_sort(items.begin() + 1, items.end(), [](save_game_ref const& a, save_game_ref const& b) {
		bool const ba = is_bookmark_save(*a);
		bool const bb = is_bookmark_save(*b);
		if(ba != bb)
			return ba;
		if(ba)
			return a->date.value < b->date.value;
		return a->timestamp > b->timestamp;
	});
}

namespace {

// A file name as standard error can show it: a byte that is no printable ASCII as \xHH.
std::string readable_file_name(native_string_view name) {
	static constexpr char digits[] = "0123456789ABCDEF";
	std::string out;
	for(char const c : name) {
		auto const b = uint8_t(c);
		if(b >= 0x20 && b < 0x7F) {
			out.push_back(c);
		} else {
			out += "\\x";
			out.push_back(digits[b >> 4]);
			out.push_back(digits[b & 0xF]);
		}
	}
	return out;
}

// The saves the list cannot offer (their names are not plain ASCII), each named once per run.
void name_unlisted_saves(fs::folder const& folder) {
	static std::mutex lock;
	static std::set<native_string, std::less<>> named;
	for(auto const& name : fs::unlisted_file_names(folder, ".bin")) {
		std::lock_guard const hold(lock);
		if(named.insert(name).second)
			std::fprintf(stderr, "Save file %s is not listed: its name is not plain ASCII\n", readable_file_name(name).c_str());
	}
}

} // namespace

std::vector<save_game_ref> list_save_games(sys::state const& state) {
	std::vector<save_game_ref> items;
	auto fresh = std::make_shared<save_game_item>();
	fresh->is_new_game = true;
	items.push_back(std::move(fresh));
	// Only each file's header is read: a save is up to megabytes, its header 124 bytes.
	std::vector<uint8_t> start;
	auto const folder = fs::save_games_folder();
	name_unlisted_saves(folder);
	for(auto const& found : fs::list_files(folder, ".bin")) {
		int64_t file_size = 0;
		if(!found.read_start(sys::save_header_start_bytes, start, file_size))
			continue;
		if(auto item = read_save_item(state, found.name(), start.data(), start.size(), uint64_t(file_size)))
			items.push_back(std::move(item));
	}
	sort_save_items(items);
	return items;
}

bool choose_save(sys::state& state, save_game_item const& item) {
	if(!item.is_new_game && item.file_name == state.loaded_save_file)
		return false;
	if(!network::request_pending_load(state, item.file_name, item.is_new_game))
		return false;
	// The game thread cannot start the load before this handler lets go of its hold: the cursor
	// and the lists change before it begins.
	::window::set_cursor(state, ::window::cursor_type::busy);
	return true;
}

// ---- Rows

namespace {

save_game_item const* item_of(sys::state& state, element& e) {
	return query_up<save_game_ref>(state, e.parent).get();
}

using row_table = child_row<save_game_row>;
constexpr row_table row_children[] = {
	{"save_game", &child_of<save_game_row, save_game_select_button>},
	{"shield", &child_of<save_game_row, save_game_flag>},
	{"title", &child_of<save_game_row, save_game_title_text>},
	{"date", &child_of<save_game_row, save_game_date_text>},
};
static_assert(child_names_unique(row_children));

} // namespace

void save_game_row::on_create(sys::state& state) {
	listbox_row<save_game_ref>::on_create(state);
	base_data.position_x = int16_t(base_data.position_x + 9);
	base_data.position_y = int16_t(base_data.position_y + 7);
}
owned_element save_game_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<save_game_row>(row_children, *this, state, name, id);
}

void save_game_select_button::on_create(sys::state& state) {
	button::on_create(state);
	disabled = state.network_mode == sys::network_mode_type::client;
}
void save_game_select_button::on_update(sys::state& state) {
	auto const* item = item_of(state, *this);
	frame = item && item->file_name == state.loaded_save_file ? 1 : 0;
}
void save_game_select_button::button_action(sys::state& state) {
	if(auto const* item = item_of(state, *this); item && choose_save(state, *item) && parent)
		(void)send_up(parent, state, save_load_requested{});
}

void save_game_flag::on_update(sys::state& state) {
	auto const* item = item_of(state, *this);
	draws = item && !item->is_new_game && !is_bookmark_save(*item);
	flag_texture_handle = 0;
	if(!draws)
		return;
	auto const& c = state.container;
	auto identity = item->identity ? item->identity : state.national_definitions.rebel_id;
	if(!identity)
		return;
	uint8_t type = 0;
	if(auto const g = item->government) {
		auto const& overrides = c.national_identity.government_flag_type;
		uint8_t const v = g.value <= overrides.key_count() ? overrides.get(identity, g) : uint8_t(0);
		type = v > 0 ? uint8_t(v - 1) : c.government_type.flag[g];
	}
	if(auto const flag = state.ui_data.textures.flag)
		flag_texture_handle = flag(state, identity, type);
}
void save_game_flag::render(sys::state& state, int32_t x, int32_t y) {
	if(draws)
		flag_button::render(state, x, y);
}
void save_game_flag::button_action(sys::state&) { }
tooltip_behavior save_game_flag::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}

void save_game_title_text::on_update(sys::state& state) {
	auto const* item = item_of(state, *this);
	if(!item) {
		set_text(state, "");
		return;
	}
	if(item->is_new_game) {
		set_text(state, text::key_name_to_plain_string(state, "fe_new_game"));
		return;
	}
	if(is_bookmark_save(*item)) {
		set_text(state, text::key_name_to_plain_string(state, item->name));
		return;
	}
	// A save with no player's identity (every nation played by the computer) names no nation; only
	// its flag stands for the rebels.
	auto const& c = state.container;
	auto const identity = item->identity;
	if(!identity) {
		set_text(state, "");
		return;
	}
	if(auto const g = item->government) {
		auto const& names = c.national_identity.government_name;
		auto const key = g.value <= names.key_count() ? names.get(identity, g) : dcon::text_key{};
		// A key built from the tag and the government's name is registered for every pair; only
		// the ones the localisation writes are names.
		if(text::is_localised(state, key)) {
			set_text(state, text::key_to_plain_string(state, key));
			return;
		}
	}
	auto const holder = c.identity_holder.nation[identity];
	set_text(state, holder ? text::key_to_plain_string(state, text::get_name(state, holder))
												 : text::key_to_plain_string(state, c.national_identity.name[identity]));
}

void save_game_date_text::on_update(sys::state& state) {
	auto const* item = item_of(state, *this);
	set_text(state, item ? text::date_to_string(state, item->date) : std::string());
}

// ---- The list

std::string_view save_game_listbox::row_definition_name() {
	return "bramo_savegameentry";
}
void save_game_listbox::on_create(sys::state& state) {
	base_data.size_y = int16_t(base_data.size_y + base_data.position_y);
	base_data.size_x = int16_t(base_data.size_x - 20);
	base_data.position_y = 0;
	listbox<save_game_row, save_game_ref>::on_create(state);
	fill(state);
}
void save_game_listbox::on_update(sys::state& state) {
	if(state.save_list_changed.exchange(0) != 0)
		fill(state);
}
void save_game_listbox::render(sys::state& state, int32_t x, int32_t y) {
	listbox<save_game_row, save_game_ref>::render(state, x, y);
	if(!busy_until_loaded)
		return;
	// The release of the click that chose the save shows the normal cursor again: the list keeps
	// the busy one up for as long as its load waits or runs, and ends it once the load is done.
	if(state.pending_load.load() != sys::load_request::idle) {
		::window::set_cursor(state, ::window::cursor_type::busy);
	} else {
		busy_until_loaded = false;
		::window::set_cursor(state, ::window::cursor_type::normal);
	}
}
message_result save_game_listbox::on_message(sys::state& state, typed_payload& payload) {
	if(payload.holds<save_load_requested>()) {
		busy_until_loaded = true;
		return message_result::consumed;
	}
	return listbox<save_game_row, save_game_ref>::on_message(state, payload);
}
void save_game_listbox::fill(sys::state& state) {
	items = list_save_games(state);
	update_rows(state);
}

owned_element save_game_list_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "save_games_list")
		return make_element<save_game_listbox>(state, id);
	return nullptr;
}

} // namespace ui
