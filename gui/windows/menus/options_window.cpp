// The options window, its pages and tabs, and the controls of the interface settings.
#include "gui/windows/menus/options_window.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "core/interface/interface_records.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "core/map_state.hpp"
#include "graphics/renderer.hpp"
#include "graphics/sound.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "mapview/fog_of_war.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "platform/code_pages.hpp"
#include "text/fonts.hpp"
#include "text/formats.hpp"
#include "text/lines.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"

namespace ui {

// Turns the interface settings into controls driven by three tables: steppers with bounds and two
// actions, checkboxes over one byte each, and sliders over one float each. options_window matches
// a child's name to a row and gives the control a pointer to it. A control writes the user
// settings, applies the effects that can't wait, then reports up; settings_menu_window answers by
// updating its whole tree, so texts and disabled states follow, and remembers the change so that
// hiding it writes the file. Language and font changes also lay out the texts of the roots again.
size_t ui_scale_index(float scale) noexcept {
	// ui_scales has to ascend for this search. A scale between two entries counts as the higher
	// one, and a scale above all entries gives the size, which is no valid index, so callers must
	// test for it.
	for(size_t i = 0; i < ui_scales.size(); ++i)
		if(ui_scales[i] >= scale)
			return i;
	return ui_scales.size();
}
float ui_scale_step_down(float scale) noexcept {
	// For entries a < b < c and a scale between a and b the index is that of b, so a step down
	// gives a. The lowest entry, or a scale below it, stays as it is.
	size_t const i = ui_scale_index(scale);
	if(i == 0)
		return scale;
	if(i == ui_scales.size())
		return ui_scales[10];
	return ui_scales[i - 1];
}
float ui_scale_step_up(float scale) noexcept {
	size_t const i = ui_scale_index(scale);
	// The last entry and anything above it stay as they are. A scale between a and b goes to c,
	// since it already counts as b.
	if(i + 1 >= ui_scales.size())
		return scale;
	return ui_scales[i + 1];
}

namespace {

// Called after the setting is written and applied, because the settings menu updates its controls
// on receipt and they read the new values.
void report(sys::state& state, element& control) {
	if(control.parent)
		(void)send_up(control.parent, state, setting_changed{0});
}

// HarfBuzz packs a script into four bytes with the first letter highest, so this is 0x4C61746E and
// compares directly with hb_script.
constexpr uint32_t latin_script = (uint32_t('L') << 24) | (uint32_t('a') << 16) | (uint32_t('t') << 8) | uint32_t('n');

bool current_locale_is_latin(sys::state const& state) {
	auto const l = text::current_locale(state);
	// Having no current locale counts as Latin, so the classic fonts can still be chosen then.
	return !l || state.container.locale.hb_script[l] == latin_script;
}

bool gl_context_exists(sys::state const& state) {
	return state.window_data && state.window_data->context;
}

// Every root that exists lays its texts out again, and the map's labels follow.
void reset_all_texts(sys::state& state) {
	auto& ui = state.ui_data;
	// A further root that shows texts has to join this list, or it keeps layouts measured with the
	// old fonts.
	element* const roots[] = {ui.units_root.get(), ui.rgo_icons_root.get(), ui.root.get(), ui.nation_picker_root.get(),
		ui.select_states_root.get(), ui.end_screen_root.get()};
	for(auto* r : roots)
		if(r)
			r->dispatch_reset_text(state);
	// These flags only ask for the work; the labels are not rebuilt within this call.
	state.map_labels_dirty.store(1);
	state.province_labels_dirty.store(1);
	state.ui_refresh_requested.store(1);
}

void switch_language(sys::state& state, bool left) {
	auto& c = state.container;
	auto const count = int32_t(c.locale_size());
	auto const current = text::current_locale(state);
	// The wrap below divides by count, so an empty list has to leave first.
	if(count == 0)
		return;
	int32_t const l = current ? int32_t(current.index()) : 0;
	// The left button goes back in a left-to-right language and forward in a right-to-left one.
	// With three locales and the first one current, left gives (0 + 3 - 1) % 3 = 2, the last.
	// Without a current locale the step starts from index 0.
	bool const forward = left == (current && c.locale.native_rtl.get(current));
	auto const next = dcon::locale_id::from_index(forward ? (l + 1) % count : (l + count - 1) % count);
	// The bitmap fonts hold Latin letters only.
	if(state.user_settings.use_classic_fonts != 0 && c.locale.hb_script[next] != latin_script)
		text::set_bitmap_mode(state, false);
	auto const name = text::locale_string(state, c.locale.locale_name, next);
	auto& field = state.user_settings.locale;
	// The field is cleared first so that a shorter name leaves no tail of a longer one before it.
	// The copy stops one short of the field's size, which keeps a closing zero and cuts a name
	// that does not fit.
	field.fill(0);
	std::copy_n(name.data(), std::min(name.size(), field.size() - 1), field.data());
	// The fonts have to be loaded before the texts are laid out with them.
	text::load_locale_fonts(state, next);
	reset_all_texts(state);
}

std::string language_text(sys::state& state) {
	auto const l = text::current_locale(state);
	return l ? std::string(text::locale_string(state, state.container.locale.display_name, l)) : std::string();
}

// The map colours follow a setting of the political modes; terrain and region colour nothing.
void reapply_map_mode(sys::state& state) {
	auto const mode = state.map_view.active_map_mode;
	if(mode != map::mode::terrain && mode != map::mode::region)
		map::set_map_mode(state, mode);
}

void color_blind_changed(sys::state& state) {
	reapply_map_mode(state);
	auto& ui = state.ui_data;
	element* const roots[] = {ui.units_root.get(), ui.rgo_icons_root.get(), ui.root.get()};
	for(auto* r : roots)
		if(r)
			r->dispatch_update(state);
}

// The modes follow each other by number.
void step_color_blind_mode(sys::state& state, int32_t by) {
	auto& mode = state.user_settings.color_blind_mode;
	// No bound is tested here: the can_down and can_up of the row keep the result between none and
	// achromatopsia.
	mode = sys::colour_blind_mode(int32_t(mode) + by);
	color_blind_changed(state);
}

void antialiasing_changed(sys::state& state) {
	// The buffers are GL objects: without a context the count is only stored.
	if(!gl_context_exists(state))
		return;
	// The old buffers are deleted before new ones take their place, or they would be left behind.
	// The new ones get the current window size.
	ogl::delete_msaa_buffers(state);
	ogl::create_msaa_buffers(state, state.window_size.x_size, state.window_size.y_size);
}

template<size_t N>
std::string key_of(sys::state& state, std::array<std::string_view, N> const& keys, size_t value, std::string_view other = "???") {
	// A stored value past the end of the table shows the text of other instead of reading out of
	// bounds.
	return text::key_name_to_plain_string(state, value < N ? keys[value] : other);
}

// The stepper rows: a left and a right button and the value text of one setting.
struct stepper {
	// The child names are this prefix followed by _left, _right or _value.
	std::string_view prefix;
	// Tested when the buttons update and again on the click itself, so down and up may change the
	// value without checking a bound of their own.
	bool (*can_down)(sys::state const&);
	bool (*can_up)(sys::state const&);
	void (*down)(sys::state&);
	void (*up)(sys::state&);
	std::string (*value)(sys::state&);
	bool busy = false; // the change takes long enough for the busy cursor
};

constexpr bool always(sys::state const&) {
	return true;
}

std::string autosave_text(sys::state& state) {
	// The order follows the stored value, not the number in the key: 1 shows auto_save_3 and 3
	// shows auto_save_1. Sorting the keys would mislabel the setting.
	static constexpr std::array<std::string_view, 4> keys = {"auto_save_0", "auto_save_3", "auto_save_2", "auto_save_1"};
	return key_of(state, keys, state.user_settings.autosaves);
}

// These tables are indexed by the stored value, so their order must match the numbering of the
// setting, and their length the upper bound of its row: five zoom keys go with a can_up that
// allows steps below 4.
constexpr std::array<std::string_view, 5> zoom_mode_keys = {"zoom_mode_panning", "zoom_mode_inverted",
	"zoom_mode_centered", "zoom_mode_to_cursor", "zoom_mode_away_from_cursor"};
constexpr std::array<std::string_view, 3> projection_keys = {"map_projection_globe", "map_projection_flat",
	"map_projection_globe_perspective"};
constexpr std::array<std::string_view, 4> map_label_keys = {"map_label_0", "map_label_1", "map_label_2", "map_label_3"};
constexpr std::array<std::string_view, 3> vassal_color_keys = {"vassal_color_inherit", "vassal_color_same", "vassal_color_none"};
constexpr std::array<std::string_view, 5> color_blind_keys = {"color_blind_mode_none", "color_blind_mode_protan",
	"color_blind_mode_deutan", "color_blind_mode_tritan", "color_blind_mode_achroma"};

// This is 1/128, which is exact in binary, so 32 steps lead from 1.0 to exactly 1.25 and back, and
// the comparisons in the row meet their bounds without drift.
constexpr float blur_step = 0.0078125f;

// The lambdas capture nothing, so they turn into plain function pointers and the table can be
// constexpr. The controls keep pointers to these rows, which stay valid because the table has
// static storage.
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
	{"language", &always, &always,
		[](sys::state& s) { switch_language(s, true); },
		[](sys::state& s) { switch_language(s, false); },
		&language_text, true},
	{"zoom_mode",
		[](sys::state const& s) { return s.user_settings.zoom_mode > 0; },
		[](sys::state const& s) { return s.user_settings.zoom_mode < 4; },
		[](sys::state& s) { --s.user_settings.zoom_mode; },
		[](sys::state& s) { ++s.user_settings.zoom_mode; },
		[](sys::state& s) { return key_of(s, zoom_mode_keys, s.user_settings.zoom_mode); }},
	// The one row whose left button steps forward.
	{"projection", &always, &always,
		[](sys::state& s) {
			// Cycles 0, 1, 2, 0; a value above 2 also returns to 0.
			auto& p = s.user_settings.map_projection;
			p = p >= 2 ? 0 : uint8_t(p + 1);
		},
		[](sys::state& s) {
			// The reverse cycle 0, 2, 1, 0; a value above 2 becomes 2.
			auto& p = s.user_settings.map_projection;
			p = p == 1 || p == 2 ? uint8_t(p - 1) : 2;
		},
		[](sys::state& s) { return key_of(s, projection_keys, s.user_settings.map_projection, projection_keys[0]); }},
	{"map_label",
		[](sys::state const& s) { return s.user_settings.map_label > 0; },
		[](sys::state const& s) { return s.user_settings.map_label < 3; },
		[](sys::state& s) {
			// This cannot go below 0, since the button has just asked can_down. The flags then
			// request both kinds of map labels again.
			--s.user_settings.map_label;
			s.map_labels_dirty.store(1);
			s.province_labels_dirty.store(1);
		},
		[](sys::state& s) {
			++s.user_settings.map_label;
			s.map_labels_dirty.store(1);
			s.province_labels_dirty.store(1);
		},
		[](sys::state& s) { return key_of(s, map_label_keys, s.user_settings.map_label); }},
	{"antialiasing",
		[](sys::state const& s) { return s.user_settings.antialias_level > 0; },
		[](sys::state const& s) { return s.user_settings.antialias_level < 16; },
		[](sys::state& s) {
			// Changed before the rebuild, which is handed only the state and has to find the new
			// level there.
			--s.user_settings.antialias_level;
			antialiasing_changed(s);
		},
		[](sys::state& s) {
			++s.user_settings.antialias_level;
			antialiasing_changed(s);
		},
		[](sys::state& s) { return std::to_string(s.user_settings.antialias_level); }},
	{"gaussianblur",
		[](sys::state const& s) {
			// The blur depends on antialiasing, so at level 0 neither button works, whatever the
			// blur is. The value text counts in halves: 1.0 shows as 0.00, 1.0078125 as 0.50 and
			// 1.25 as 16.00.
			return s.user_settings.antialias_level != 0 && s.user_settings.gaussianblur_level > 1.0f;
		},
		[](sys::state const& s) {
			return s.user_settings.antialias_level != 0 && s.user_settings.gaussianblur_level < 1.25f;
		},
		[](sys::state& s) { s.user_settings.gaussianblur_level -= blur_step; },
		[](sys::state& s) { s.user_settings.gaussianblur_level += blur_step; },
		[](sys::state& s) { return text::format_float((s.user_settings.gaussianblur_level - 1.0f) * 64.0f, 2); }},
	{"gamma",
		[](sys::state const& s) { return s.user_settings.gamma > 0.5f; },
		[](sys::state const& s) { return s.user_settings.gamma < 2.5f; },
		[](sys::state& s) { s.user_settings.gamma -= 0.1f; },
		[](sys::state& s) { s.user_settings.gamma += 0.1f; },
		[](sys::state& s) { return text::format_float(s.user_settings.gamma, 2); }},
	{"vassal_color",
		[](sys::state const& s) { return s.user_settings.vassal_color > 0; },
		[](sys::state const& s) { return s.user_settings.vassal_color < 2; },
		[](sys::state& s) {
			// Written first, so that the map mode is applied again with the new value.
			--s.user_settings.vassal_color;
			reapply_map_mode(s);
		},
		[](sys::state& s) {
			++s.user_settings.vassal_color;
			reapply_map_mode(s);
		},
		[](sys::state& s) { return key_of(s, vassal_color_keys, s.user_settings.vassal_color); }},
	{"color_blind",
		[](sys::state const& s) { return s.user_settings.color_blind_mode > sys::colour_blind_mode::none; },
		[](sys::state const& s) { return s.user_settings.color_blind_mode < sys::colour_blind_mode::achromatopsia; },
		[](sys::state& s) { step_color_blind_mode(s, -1); },
		[](sys::state& s) { step_color_blind_mode(s, 1); },
		[](sys::state& s) {
			auto const v = int32_t(s.user_settings.color_blind_mode);
			return key_of(s, color_blind_keys, v < 0 ? color_blind_keys.size() : size_t(v));
		}},
	// The music tracks; neither button is ever disabled, and with no tracks nothing plays.
	{"music_player", &always, &always,
		[](sys::state& s) { play_music_track(s, true); },
		[](sys::state& s) { play_music_track(s, false); },
		[](sys::state& s) { return text::wide_to_narrow(sound::current_track_name(s)); }},
};

class stepper_button : public button {
public:
	// Set by make_child after creation; until then it is null, allowed answers false and the
	// button does nothing.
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
		// The cursor returns to normal only after the report, so it stays busy through the update
		// of the settings menu as well.
		if(row->busy)
			::window::set_cursor(state, ::window::cursor_type::busy);
		(up ? row->up : row->down)(state);
		report(state, *this);
		if(row->busy)
			::window::set_cursor(state, ::window::cursor_type::normal);
	}
};
class stepper_text : public simple_text {
public:
	stepper const* row = nullptr;
	void on_update(sys::state& state) override {
		// The text is asked for on each update, so it also follows a change that another control
		// made.
		if(row)
			set_text(state, row->value(state));
	}
};

void classic_fonts_changed(sys::state& state) {
	// The font mode has to be set before the layout, which measures the texts with the fonts then
	// in use.
	text::set_bitmap_mode(state, state.user_settings.use_classic_fonts != 0);
	reset_all_texts(state);
	// The tooltip is laid out again with the new fonts.
	if(auto* tip = state.ui_data.tooltip_window.get())
		tip->set_visible(state, false);
	state.ui_data.last_tooltip_element = nullptr;
}

// The checkboxes of one byte each; some act at once besides.
struct flag_row {
	std::string_view name;
	// A pointer to a member lets one class serve all these rows. Zero means off and any other
	// value on.
	uint8_t sys::user_settings::*field;
	// Runs once the byte has changed and so reads the new value; null where storing it is enough.
	void (*after)(sys::state&);
	// Not to be combined with single_player_only: the update would overwrite the disabled flag
	// that was set at creation.
	bool (*enabled)(sys::state const&) = nullptr; // tested at each update
	bool single_player_only = false;              // tested once, at creation
	bool busy = false;
};
// The fonts row works only with a Latin locale. A language step reports like any other change, so
// the update that follows enables or disables this checkbox at once.
constexpr flag_row flag_rows[] = {
	{"window_mode_checkbox", &sys::user_settings::prefer_fullscreen,
		[](sys::state& s) { ::window::set_full_screen(s, s.user_settings.prefer_fullscreen != 0); }},
	{"tooltip_mode_checkbox", &sys::user_settings::tooltip_mode, nullptr},
	{"spoilers_checkbox", &sys::user_settings::spoilers, nullptr},
	{"dm_popup_checkbox", &sys::user_settings::diplomatic_message_popup, nullptr},
	{"mouse_left_click_mode_checkbox", &sys::user_settings::left_mouse_click_mode, nullptr},
	{"fonts_checkbox", &sys::user_settings::use_classic_fonts, &classic_fonts_changed, &current_locale_is_latin, false, true},
	{"mouse_edge_scrolling_checkbox", &sys::user_settings::mouse_edge_scrolling, nullptr},
	{"wasd_for_map_movement_checkbox", &sys::user_settings::wasd_for_map_movement, nullptr},
	{"fow_checkbox", &sys::user_settings::fow_enabled,
		[](sys::state& s) { map::update_fog_of_war(s.map_view.map_data, s); }, nullptr, true},
	{"render_models_checkbox", &sys::user_settings::render_models, nullptr},
	{"black_map_font_checkbox", &sys::user_settings::black_map_font, nullptr},
	{"railroad_checkbox", &sys::user_settings::railroads_enabled, [](sys::state& s) { s.railroads_changed.store(1); }},
	{"river_checkbox", &sys::user_settings::rivers_enabled, nullptr},
	{"mute_on_focus_lost_checkbox", &sys::user_settings::mute_on_focus_lost, nullptr},
};

class setting_checkbox : public checkbox_button {
public:
	flag_row const* row = nullptr;
	explicit setting_checkbox(flag_row const* row) noexcept : row(row) { }
	void on_create(sys::state& state) override {
		checkbox_button::on_create(state);
		if(row && row->single_player_only && state.network_mode != sys::network_mode_type::single_player)
			disabled = true;
	}
	void on_update(sys::state& state) override {
		if(row && row->enabled)
			disabled = !row->enabled(state);
	}
	bool is_active(sys::state& state) override {
		return row && state.user_settings.*(row->field) != 0;
	}
	void button_action(sys::state& state) override {
		if(!row)
			return;
		if(row->busy)
			::window::set_cursor(state, ::window::cursor_type::busy);
		auto& byte = state.user_settings.*(row->field);
		// Any nonzero byte goes to 0, so a stored 5, which is_active shows as on, is turned off by
		// one click.
		byte = byte == 0 ? 1 : 0;
		if(row->after)
			row->after(state);
		report(state, *this);
		if(row->busy)
			::window::set_cursor(state, ::window::cursor_type::normal);
	}
};

// The click-mode checkbox acts on the press whatever the mode: acting on the release as well would
// undo the change the press made when it switched the mode on.
class click_mode_checkbox : public setting_checkbox {
public:
	using setting_checkbox::setting_checkbox;
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override {
		// The press is consumed even while the checkbox is disabled, so it goes no further.
		if(!disabled)
			act_left(state, x, y, mods);
		return message_result::consumed;
	}
	message_result on_lbutton_up(sys::state&, int32_t, int32_t, sys::key_modifiers, bool) override {
		return message_result::consumed;
	}
};

// The sliders: a setting shown as a raw scrollbar value.
struct slider_row {
	std::string_view name;
	float sys::user_settings::*field;
	// With 1/128 a raw value of 64 stands for 0.5, and 0.5 / per_raw leads back to 64. It must not
	// be 0, because on_update divides by it.
	float per_raw;       // the setting of one raw unit
	bool volume;         // volumes show a tooltip and reach the playing sounds
	// Receives the value from before the move, without which the music could not tell that its
	// volume has crossed zero. Null where storing the setting is enough.
	void (*after)(sys::state&, float old_value);
};

// old_product is music volume times master volume before the change: the caller multiplies the old
// value of the slider that moved by the other one, which did not.
void music_volume_changed(sys::state& state, float old_product, bool master) {
	auto& u = state.user_settings;
	float const product = u.music_volume * u.master_volume;
	if(auto* set = sound::get_sound_set(state)) {
		// current_track can be negative or past the end of the list, so both bounds are tested
		// before it is used as an index.
		if(set->current_track >= 0 && size_t(set->current_track) < set->tracks.size())
			set->tracks[size_t(set->current_track)].change_volume(product);
		// The effect and interface sounds are scaled by the master volume but not by the music
		// volume, so a move of the music slider leaves them alone.
		if(master) {
			if(set->effect_channel_sound)
				set->effect_channel_sound->change_volume(u.effects_volume * u.master_volume);
			if(set->interface_channel_sound)
				set->interface_channel_sound->change_volume(u.interface_volume * u.master_volume);
		}
	}
	// Music starts or stops only when the product crosses zero. With a music volume of 0.5, moving
	// master from 0.5 to 0 takes the product from 0.25 to 0 and stops it, while moving master from
	// 0.5 to 1 only makes the current track louder. Written as !(x > 0), the tests also count NaN
	// as silence.
	if(product > 0.0f && !(old_product > 0.0f))
		sound::start_music(state, product);
	else if(!(product > 0.0f) && old_product > 0.0f)
		sound::stop_music(state);
}

// The four volumes count 128 raw units as full volume. The zoom speed is the raw number itself,
// shows no tooltip and has nothing to apply.
constexpr slider_row slider_rows[] = {
	{"master_volume_scroll_bar", &sys::user_settings::master_volume, 1.0f / 128.0f, true,
		[](sys::state& s, float old) { music_volume_changed(s, old * s.user_settings.music_volume, true); }},
	{"music_volume_scroll_bar", &sys::user_settings::music_volume, 1.0f / 128.0f, true,
		[](sys::state& s, float old) { music_volume_changed(s, old * s.user_settings.master_volume, false); }},
	{"effect_volume_scroll_bar", &sys::user_settings::effects_volume, 1.0f / 128.0f, true,
		[](sys::state& s, float) {
			// Without a sound set, or without a sound on this channel, only the stored volume
			// changes.
			auto* set = sound::get_sound_set(s);
			if(set && set->effect_channel_sound)
				set->effect_channel_sound->change_volume(sound::effect_volume(s));
		}},
	{"interface_volume_scroll_bar", &sys::user_settings::interface_volume, 1.0f / 128.0f, true,
		[](sys::state& s, float) {
			auto* set = sound::get_sound_set(s);
			if(set && set->interface_channel_sound)
				set->interface_channel_sound->change_volume(sound::interface_volume(s));
		}},
	{"zoom_speed_scrollbar", &sys::user_settings::zoom_speed, 1.0f, false, nullptr},
};

class setting_slider : public scrollbar {
public:
	slider_row const* row = nullptr;
	explicit setting_slider(slider_row const* row) noexcept : row(row) { }
	void on_update(sys::state& state) override {
		// The stored float can be anything, so the quotient is limited to the range of int32_t
		// before it becomes a raw value.
		if(row)
			update_raw_value(state, saturating_raw(state.user_settings.*(row->field) / row->per_raw));
	}
	void on_value_change(sys::state& state, int32_t value) override {
		if(!row)
			return;
		auto& field = state.user_settings.*(row->field);
		// Kept before the field is overwritten, because the row's follow-up needs both the old and
		// the new value.
		float const old = field;
		field = float(value) * row->per_raw;
		if(row->after)
			row->after(state, old);
		report(state, *this);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return row && row->volume ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		if(!row || !row->volume)
			return;
		auto box = text::open_layout_box(contents, 0);
		// The 128 must match the per_raw of the volume rows: a raw value of 96 gives 0.75 and
		// shows as 75 percent.
		text::add_key_name_text_with_variable_to_box(state, contents, box, "bramo_budget_setting_percent",
			text::variable::perc, text::percentage{float(raw_value) / 128.0f});
		contents.close_box(box);
	}
};

} // namespace

int32_t saturating_raw(float value) noexcept {
	// Only NaN differs from itself. The tests have to precede the cast, because converting NaN or
	// a float out of range to int32_t is undefined behaviour.
	if(!(value == value))
		return 0;
	// 2147483520 is the largest float below 2^31, so everything from there up gives the maximum
	// and the cast never meets a value too large for it.
	if(value >= 2147483520.0f)
		return std::numeric_limits<int32_t>::max();
	if(value <= -2147483648.0f)
		return std::numeric_limits<int32_t>::min();
	// The fraction is dropped, so 63.9 gives 63.
	return int32_t(value);
}

int32_t next_track_index(int32_t current, int32_t count) noexcept {
	if(count <= 0)
		return -1;
	// The sum is taken in 64 bits, so even the largest int32_t does not overflow. With 5 tracks, 4
	// wraps around to 0, and a current index of -1 also gives 0, the first track.
	return int32_t((int64_t(current) + 1 + count) % count);
}
int32_t previous_track_index(int32_t current, int32_t count) noexcept {
	if(count <= 0)
		return -1;
	// The remainder takes the sign of its left side: track 0 of 5 gives -1, and adding count turns
	// that into 4, the last.
	int64_t const r = (int64_t(current) - 1) % count;
	return int32_t(r < 0 ? r + count : r);
}

void play_music_track(sys::state& state, bool next) {
	auto* set = sound::get_sound_set(state);
	// For an empty list the index functions return -1, which must not reach play_track.
	if(!set || set->tracks.empty())
		return;
	auto const n = int32_t(set->tracks.size());
	set->play_track(next ? next_track_index(set->current_track, n) : previous_track_index(set->current_track, n),
		sound::music_volume(state));
}

owned_element options_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	for(auto const& row : steppers) {
		if(!name.starts_with(row.prefix))
			continue;
		// The rest has to match in full, so a name that merely begins with this prefix moves on to
		// the next row, and after the steppers to the other two tables.
		auto const rest = name.substr(row.prefix.size());
		if(rest == "_left" || rest == "_right") {
			// A stepper control gets its row only after creation, which works because it treats a
			// null row as nothing to do.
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
		// The row is given to the constructor: on_create reads it.
		if(row.field == &sys::user_settings::left_mouse_click_mode)
			return make_element<click_mode_checkbox>(state, id, &row);
		return make_element<setting_checkbox>(state, id, &row);
	}
	for(auto const& row : slider_rows) {
		if(row.name != name)
			continue;
		return make_element<setting_slider>(state, id, &row);
	}
	return nullptr;
}

// ---- Tabs and the window

bool settings_menu_tab_button::is_active(sys::state&) {
	// The button keeps no state of its own: it is active while the current_tab of its parent
	// equals its number.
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
	// The index serves as page index and tab number at once, which is what ties them together:
	// sub_menu_tab_2 sends 1, and sub_menu_2 is pages[1].
	for(uint8_t i = 0; i < 4; ++i) {
		if(name == page_names[i]) {
			auto made = make_element<options_window>(state, id);
			// The returned element owns the page; this pointer only refers to it and is null if
			// the making failed, so its users test it.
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
	// make_child fills pages, so this has to come after the base class has created the children.
	// Only the page of current_tab stays visible.
	for(uint8_t i = 0; i < 4; ++i)
		if(pages[i] && i != current_tab)
			pages[i]->set_visible(state, false);
}

void settings_menu_window::show_tab(sys::state& state, uint8_t tab) {
	current_tab = tab;
	// The current page is hidden too, so a click on the open tab hides it and shows it again. A
	// tab number beyond the pages leaves none of them shown.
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
	// The whole settings menu is updated, not just the control that changed, because one setting
	// can decide whether the buttons of another work, as antialiasing does for the blur.
	if(payload.holds<setting_changed>()) {
		settings_changed = true;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Once a setting changed, every hiding writes the file.
void settings_menu_window::on_hide(sys::state& state) {
	// The test order matters: save_user_settings runs only after a change, so a window that was
	// merely opened writes nothing. A failure is only reported on stderr, and the next hiding
	// tries again.
	if(settings_changed && !save_user_settings(state))
		std::fputs("the settings file could not be written\n", stderr);
}

owned_element make_settings_menu_window(sys::state& state, element_definition_id definition) {
	return make_element<settings_menu_window>(state, definition);
}

} // namespace ui
