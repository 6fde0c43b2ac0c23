// The options window, its pages and tabs, and the controls of the interface settings.
#include "gui/windows/menus/options_window.hpp"

#include <cstdio>

#include "core/interface/interface_records.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

size_t ui_scale_index(float scale) noexcept {
	for(size_t i = 0; i < ui_scales.size(); ++i)
		if(ui_scales[i] >= scale)
			return i;
	return ui_scales.size();
}
float ui_scale_step_down(float scale) noexcept {
	size_t const i = ui_scale_index(scale);
	if(i == 0)
		return scale;
	if(i == ui_scales.size())
		return ui_scales[10];
	return ui_scales[i - 1];
}
float ui_scale_step_up(float scale) noexcept {
	size_t const i = ui_scale_index(scale);
	if(i + 1 >= ui_scales.size())
		return scale;
	return ui_scales[i + 1];
}

namespace {

void report(sys::state& state, element& control) {
	if(control.parent)
		(void)send_up(control.parent, state, setting_changed{0});
}

// The stepper rows: a left and a right button and the value text of one setting.
struct stepper {
	std::string_view prefix;
	bool (*can_down)(sys::state const&);
	bool (*can_up)(sys::state const&);
	void (*down)(sys::state&);
	void (*up)(sys::state&);
	std::string (*value)(sys::state&);
};

std::string autosave_text(sys::state& state) {
	static constexpr std::string_view keys[] = {"auto_save_0", "auto_save_3", "auto_save_2", "auto_save_1"};
	auto const v = state.user_settings.autosaves;
	return v < std::size(keys) ? text::key_name_to_plain_string(state, keys[v]) : std::string("???");
}

constexpr stepper steppers[] = {
	{"ui_scale",
		[](sys::state const& s) { return ui_scale_index(s.user_settings.ui_scale) != 0; },
		[](sys::state const& s) { return ui_scale_index(s.user_settings.ui_scale) < ui_scales.size() - 1; },
		[](sys::state& s) { set_ui_scale(s, ui_scale_step_down(s.user_settings.ui_scale)); },
		[](sys::state& s) { set_ui_scale(s, ui_scale_step_up(s.user_settings.ui_scale)); },
		[](sys::state& s) { return text::format_float(s.user_settings.ui_scale, 2); }},
	{"auto_save",
		[](sys::state const& s) { return s.user_settings.autosaves > 0; },
		[](sys::state const& s) { return s.user_settings.autosaves < 3; },
		[](sys::state& s) { --s.user_settings.autosaves; },
		[](sys::state& s) { ++s.user_settings.autosaves; },
		&autosave_text},
};

class stepper_button : public button {
public:
	stepper const* row = nullptr;
	bool up = false;
	bool allowed(sys::state const& state) const {
		return row && (up ? row->can_up(state) : row->can_down(state));
	}
	void on_update(sys::state& state) override {
		disabled = !allowed(state);
	}
	void button_action(sys::state& state) override {
		// At its bound a step does nothing at all.
		if(!allowed(state))
			return;
		(up ? row->up : row->down)(state);
		report(state, *this);
	}
};
class stepper_text : public simple_text {
public:
	stepper const* row = nullptr;
	void on_update(sys::state& state) override {
		if(row)
			set_text(state, row->value(state));
	}
};

// The checkboxes of one byte each; some act at once besides.
struct flag_row {
	std::string_view name;
	uint8_t sys::user_settings::*field;
	void (*after)(sys::state&);
};
constexpr flag_row flag_rows[] = {
	{"window_mode_checkbox", &sys::user_settings::prefer_fullscreen,
		[](sys::state& s) { ::window::set_full_screen(s, s.user_settings.prefer_fullscreen != 0); }},
	{"tooltip_mode_checkbox", &sys::user_settings::tooltip_mode, nullptr},
	{"spoilers_checkbox", &sys::user_settings::spoilers, nullptr},
	{"dm_popup_checkbox", &sys::user_settings::diplomatic_message_popup, nullptr},
	{"mouse_left_click_mode_checkbox", &sys::user_settings::left_mouse_click_mode, nullptr},
};

class setting_checkbox : public checkbox_button {
public:
	flag_row const* row = nullptr;
	bool is_active(sys::state& state) override {
		return row && state.user_settings.*(row->field) != 0;
	}
	void button_action(sys::state& state) override {
		if(!row)
			return;
		auto& byte = state.user_settings.*(row->field);
		byte = byte == 0 ? 1 : 0;
		if(row->after)
			row->after(state);
		report(state, *this);
	}
};

} // namespace

owned_element options_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	for(auto const& row : steppers) {
		if(!name.starts_with(row.prefix))
			continue;
		auto const rest = name.substr(row.prefix.size());
		if(rest == "_left" || rest == "_right") {
			auto made = make_element<stepper_button>(state, id);
			if(made) {
				made->row = &row;
				made->up = rest == "_right";
			}
			return made;
		}
		if(rest == "_value") {
			auto made = make_element<stepper_text>(state, id);
			if(made)
				made->row = &row;
			return made;
		}
	}
	for(auto const& row : flag_rows) {
		if(row.name != name)
			continue;
		auto made = make_element<setting_checkbox>(state, id);
		if(made)
			made->row = &row;
		return made;
	}
	return nullptr;
}

// ---- Tabs and the window

bool settings_menu_tab_button::is_active(sys::state&) {
	auto const* menu = dynamic_cast<settings_menu_window const*>(parent);
	return menu && menu->current_tab == tab;
}
void settings_menu_tab_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, settings_menu_tab{tab});
}
ui::click_sound settings_menu_tab_button::click_sound(sys::state&, int32_t, int32_t) {
	return click_sound::subtab;
}

owned_element settings_menu_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	static constexpr std::string_view page_names[] = {"sub_menu_1", "sub_menu_2", "sub_menu_3", "sub_menu_4"};
	static constexpr std::string_view tab_names[] = {"sub_menu_tab_1", "sub_menu_tab_2", "sub_menu_tab_3", "sub_menu_tab_4"};
	for(uint8_t i = 0; i < 4; ++i) {
		if(name == page_names[i]) {
			auto made = make_element<options_window>(state, id);
			pages[i] = made.get();
			return made;
		}
		if(name == tab_names[i]) {
			auto made = make_element<settings_menu_tab_button>(state, id);
			if(made)
				made->tab = i;
			return made;
		}
	}
	if(name == "close_button")
		return make_element<generic_close_button>(state, id);
	return nullptr;
}

void settings_menu_window::on_create(sys::state& state) {
	window::on_create(state);
	for(uint8_t i = 0; i < 4; ++i)
		if(pages[i] && i != current_tab)
			pages[i]->set_visible(state, false);
}

void settings_menu_window::show_tab(sys::state& state, uint8_t tab) {
	current_tab = tab;
	for(auto* page : pages)
		if(page && page->is_visible())
			page->set_visible(state, false);
	if(tab < pages.size() && pages[tab])
		pages[tab]->set_visible(state, true);
}

message_result settings_menu_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* tab = payload.get<settings_menu_tab>()) {
		show_tab(state, tab->value);
		return message_result::consumed;
	}
	if(payload.holds<setting_changed>()) {
		settings_changed = true;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Once a setting changed, every hiding writes the file.
void settings_menu_window::on_hide(sys::state& state) {
	if(settings_changed && !save_user_settings(state))
		std::fputs("the settings file could not be written\n", stderr);
}

owned_element make_settings_menu_window(sys::state& state, element_definition_id definition) {
	return make_element<settings_menu_window>(state, definition);
}

} // namespace ui
