// The front end's list of starts: the new game, the bookmarks and the saves of the loaded scenario.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "platform/native_string.hpp"

namespace ui {

struct save_game_item {
	native_string file_name;
	uint64_t timestamp = 0;
	sys::date date{1};
	dcon::national_identity_id identity;
	dcon::government_type_id government;
	bool is_new_game = false;
	std::string name;
};
using save_game_ref = std::shared_ptr<save_game_item const>;

// A bookmark's file name starts with "bookmark_" (case counts).
bool is_bookmark_save(save_game_item const& item) noexcept;
// The item of a save file, from its first bytes (at least sys::save_header_start_bytes of them, or the
// whole file) and its size, when it is a save of the loaded scenario; null otherwise. Ids outside
// their tables count as 0.
save_game_ref read_save_item(sys::state const& state, native_string const& file_name, uint8_t const* start, size_t start_size,
	uint64_t file_size);
// The new-game row, then the bookmarks by their game date, earliest first, and then the saves,
// newest first, of the saves folder.
std::vector<save_game_ref> list_save_games(sys::state const& state);
// Orders all but the first: bookmarks first, by game date, earliest first, then the saves by time
// stamp, newest first; ties keep the order given (the folder's listing).
void sort_save_items(std::vector<save_game_ref>& items);
// Requests the load of the item (or a restart for the new game); nothing for the save already
// loaded, or while another load is queued. True when the request was made: the busy cursor is shown
// then.
bool choose_save(sys::state& state, save_game_item const& item);
// Sent up by a select button whose choice requested a load.
struct save_load_requested { };

class save_game_row : public listbox_row<save_game_ref> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class save_game_listbox : public listbox<save_game_row, save_game_ref> {
public:
	// A load chosen in the list showed the busy cursor: each frame keeps it until the load is done.
	bool busy_until_loaded = false;

	std::string_view row_definition_name() override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void fill(sys::state& state);
};
class save_game_list_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class save_game_select_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
// The save's flag: nothing for the new game and the bookmarks.
class save_game_flag : public flag_button {
public:
	bool draws = false;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};
class save_game_title_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class save_game_date_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

} // namespace ui
