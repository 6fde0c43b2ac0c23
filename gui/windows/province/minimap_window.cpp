// The menu bar over the map: the map-mode buttons, the zoom buttons, the buttons that open the
// go-to box, the army templates, the game menu, the console and the message log; and the minimap
// picture, whose press moves the camera there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/province/minimap.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "text/lines.hpp"

namespace ui {

uint8_t map_mode_of_button_name(std::string_view name) noexcept {
	auto const last = name.rfind('_');
	auto const digits = last == std::string_view::npos ? name : name.substr(last + 1);
	uint8_t value = 0;
	// Every character counts, digit or not, in 8-bit arithmetic.
	for(char const ch : digits)
		value = uint8_t(value * 10u + uint8_t(ch - '0'));
	return value;
}

void place_camera_at_minimap_point(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height) {
	if(width <= 0 || height <= 0)
		return;
	float const fx = float(x) / float(width);
	float const fy = float(y) / float(height);
	auto& camera = s.map_view.camera_position;
	camera.x = fx - std::floor(fx);
	camera.y = std::min(1.0f, std::max(0.0f, fy));
}

float zoomed(float zoom, float factor) noexcept {
	float const z = zoom * factor;
	return std::isnan(z) ? 1.0f : std::clamp(z, 1.0f, 75.0f);
}

namespace {

struct toggle_message_log_request { };

// The definition of the window's direct child of that name (any letter case); none when the window
// has no such child or is no window.
element_definition_id find_child_definition(sys::state const& state, element_definition_id window, std::string_view name) noexcept {
	auto const* w = definition_of(state, window);
	if(!w || get_kind(*w) != element_kind::window || w->data.window.first_child == 0)
		return element_definition_id{};
	auto const key = state.key_lookup.find(name);
	if(key == state.key_lookup.end())
		return element_definition_id{};
	int32_t const first = w->data.window.first_child;
	for(int32_t id = first; id < first + int32_t(w->data.window.child_count) && id <= int32_t(UINT16_MAX); ++id) {
		auto const* child = definition_of(state, element_definition_id(uint16_t(id)));
		if(child && dcon::text_key(child->name) == *key)
			return element_definition_id(uint16_t(id));
	}
	return element_definition_id{};
}

// A button whose tooltip is one key's text, built when the mouse enters.
class keyed_button : public button {
public:
	std::string_view tooltip_key;
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_key.empty() ? tooltip_behavior::no_tooltip : tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(s, contents, tooltip_key);
	}
};

class window_toggle_button : public keyed_button {
public:
	window_id target = window_id::main_menu;
	void button_action(sys::state& s) override {
		(void)open_window(s, target, window_toggles); // hides it when shown
	}
};

class console_button : public keyed_button {
public:
	void button_action(sys::state& s) override {
		(void)open_window(s, window_id::console); // its row toggles
	}
};

template<bool In>
class zoom_button : public keyed_button {
public:
	void button_action(sys::state& s) override {
		s.map_view.zoom = zoomed(s.map_view.zoom, In ? 2.0f : 0.5f);
	}
};

class minimap_mapmode_button : public checkbox {
public:
	uint8_t mode = 1;
	bool is_active(sys::state& s) override {
		return uint8_t(s.map_view.active_map_mode) == mode;
	}
	void button_action(sys::state& s) override {
		map::set_map_mode(s, mode);
		if(auto* root = s.ui_data.root.get())
			root->dispatch_update(s);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::built_on_arrival;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(s, contents, "mapmode_" + std::to_string(mode));
	}
};

// The open button asks the bar to show the message log, and hides itself.
class log_open_button : public keyed_button {
public:
	void button_action(sys::state& s) override {
		toggle_message_log_request request;
		(void)send_up(parent, s, request);
		set_visible(s, false);
	}
};

template<typename T>
owned_element keyed(sys::state& s, element_definition_id id, std::string_view key) {
	auto made = make_element<T>(s, id);
	if(made)
		made->tooltip_key = key;
	return made;
}

owned_element toggle(sys::state& s, element_definition_id id, window_id target, std::string_view key) {
	auto made = make_element<window_toggle_button>(s, id);
	if(made) {
		made->target = target;
		made->tooltip_key = key;
	}
	return made;
}

constexpr std::string_view hidden_names[] = { "chat_window", "menubar_mail_bg", "menubar_msg_settings",
	"menubar_msg_combat", "menubar_msg_diplo", "menubar_msg_unit", "menubar_msg_province", "menubar_msg_event",
	"menubar_msg_other", "menubar_plans_toggle", "menubar_plans_open" };

class minimap_window : public window {
	// Rows' makers: the message log and its open button, the bar's buttons with their tooltips, the
	// masked background.
	static owned_element message_log(minimap_window& window, sys::state& s, element_definition_id id) {
		return window.make_message_log(s, id);
	}
	static owned_element open_log_button(minimap_window& window, sys::state& s, element_definition_id id) {
		auto made = keyed<log_open_button>(s, id, "bramo_message_log_button");
		if(made) {
			made->base_data.position_y = int16_t(made->base_data.position_y + 1);
			window.open_button = made.get();
		}
		return made;
	}
	static owned_element menu_button(minimap_window&, sys::state& s, element_definition_id id) {
		return toggle(s, id, window_id::main_menu, "m_menu_button");
	}
	static owned_element macro_button(minimap_window&, sys::state& s, element_definition_id id) {
		return toggle(s, id, window_id::macro_builder, "macro_builder");
	}
	static owned_element console(minimap_window&, sys::state& s, element_definition_id id) {
		return keyed<console_button>(s, id, "console_button_tooltip");
	}
	static owned_element goto_button(minimap_window&, sys::state& s, element_definition_id id) {
		return toggle(s, id, window_id::go_to, "goto_goto");
	}
	static owned_element ledger_button(minimap_window&, sys::state& s, element_definition_id id) {
		return toggle(s, id, window_id::ledger, "m_ledger_button");
	}
	static owned_element zoom_in(minimap_window&, sys::state& s, element_definition_id id) {
		return keyed<zoom_button<true>>(s, id, "zoom_in");
	}
	static owned_element zoom_out(minimap_window&, sys::state& s, element_definition_id id) {
		return keyed<zoom_button<false>>(s, id, "zoom_out");
	}

public:
	std::string_view mapmode_prefix = "mapmode_";
	element* open_button = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = minimap_window;
		static constexpr child_row<w> rows[] = {
			{"messagelog_window", &message_log},
			{"minimap_bg", &child_of<w, image>},
			{"openbutton", &open_log_button},
			{"menu_button", &menu_button},
			{"button_macro", &macro_button},
			{"button_console", &console},
			{"button_goto", &goto_button},
			{"ledger_button", &ledger_button},
			{"map_zoom_in", &zoom_in},
			{"map_zoom_out", &zoom_out},
			{"menubar_bg", &made_by<minimap_window, &make_image_with_mask>},
		};
		static_assert(child_names_unique(rows));
		if(auto made = make_child_from<w>(rows, *this, s, name, id))
			return made;
		for(auto const hidden : hidden_names)
			if(name == hidden)
				return make_element<invisible_element>(s, id);
		if(name.starts_with(mapmode_prefix)) {
			auto made = make_element<minimap_mapmode_button>(s, id);
			if(made)
				made->mode = map_mode_of_button_name(name);
			return made;
		}
		return nullptr;
	}

	// The message log's class is its own window's; the bar holds it, hidden.
	owned_element make_message_log(sys::state& s, element_definition_id id) {
		auto made = make_window_from(s, window_id::message_log, id);
		if(made) {
			made->base_data.position_y = int16_t(made->base_data.position_y + 1);
			made->set_visible(s, false);
		}
		return made;
	}

	// A bar whose definition holds no log makes it from the log's own top-level definition, or from
	// the log inside the game's own menu bar, placed where that bar would put it: without it the
	// open button would do nothing and no message would reach the log.
	void on_create(sys::state& s) override {
		window::on_create(s);
		if(window_of(s, window_id::message_log))
			return;
		auto const log_name = row_of(window_id::message_log).gui_name;
		if(auto const id = find_definition_by_name(s, log_name)) {
			if(auto made = make_message_log(s, id))
				add_child_to_back(std::move(made));
			return;
		}
		auto const game_bar = find_definition_by_name(s, "menubar");
		auto const id = find_child_definition(s, game_bar, log_name);
		auto const* bar = definition_of(s, game_bar);
		if(!id || !bar)
			return;
		auto made = make_message_log(s, id);
		if(!made)
			return;
		// Inside the game's bar the log sits at its place in that bar; this bar covers the screen,
		// so the log takes the game bar's corner and its offset from it.
		window game_bar_frame;
		game_bar_frame.base_data = *bar;
		auto const inside = element::child_position_unmirrored(game_bar_frame, *made);
		auto& d = made->base_data;
		d.type = uint8_t((d.type & ~type_orientation_mask) | (bar->type & type_orientation_mask));
		d.position_x = int16_t(std::clamp(int32_t(bar->position_x) + inside.x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		d.position_y = int16_t(std::clamp(int32_t(bar->position_y) + inside.y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		add_child_to_back(std::move(made));
	}

	void on_update(sys::state& s) override {
		auto* log = window_of(s, window_id::message_log);
		if(!log || !open_button)
			return;
		bool const shown = !log->is_visible();
		if(open_button->is_visible() != shown)
			open_button->set_visible(s, shown);
	}

	message_result on_message(sys::state& s, typed_payload& payload) override {
		if(!payload.holds<toggle_message_log_request>())
			return message_result::unseen;
		if(auto* log = window_of(s, window_id::message_log))
			log->set_visible(s, !log->is_visible());
		return message_result::consumed;
	}

	void render(sys::state& s, int32_t x, int32_t y) override {
		float const scale = ::window::interface_scale(s);
		if(scale > 0.0f) {
			base_data.size_x = int16_t(std::clamp(float(s.window_size.x_size) / scale, 0.0f, 32767.0f));
			base_data.size_y = int16_t(std::clamp(float(s.window_size.y_size) / scale, 0.0f, 32767.0f));
		}
		window::render(s, x, y);
	}

	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::no_tooltip;
	}
};

class minimap_picture : public image {
public:
	message_result test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) override {
		return probe == mouse_probe::scroll ? message_result::unseen : message_result::consumed;
	}
	message_result on_lbutton_down(sys::state& s, int32_t x, int32_t y, sys::key_modifiers) override {
		place_camera_at_minimap_point(s, x, y, base_data.size_x, base_data.size_y);
		return message_result::consumed;
	}
	message_result on_rbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) override {
		return message_result::consumed;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::no_tooltip;
	}
	bool is_mirrored(sys::state&, int32_t, int32_t) override {
		return false;
	}
};

} // namespace

owned_element make_minimap_window(sys::state& s, element_definition_id definition) {
	return make_element<minimap_window>(s, definition);
}

owned_element make_minimap_picture(sys::state& s, element_definition_id definition) {
	return make_element<minimap_picture>(s, definition);
}

} // namespace ui
